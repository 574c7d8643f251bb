// The platform's second door: what the tools, the benchmarks and the tests may use beyond the
// game's own API (platform/platform.h). The game never includes this file.
//
// Everything a program outside platform/ needs of the platform is reached through these two
// headers; every other header under platform/ is the platform's own and may change with it
// (scripts/lib/check-includes holds everyone to that). A suite that tests one part of the
// platform (tests/model for platform/model, ...) may look inside that part as well.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// What a caller chooses before libInit and keeps after libEnd (the seed, the script device,
// the window's options, rasterising, the renderer's savings ...), reset by one assignment.
#include "platform/core/platform_options.h"

// Running the game without a window: keys, pad, camera turn and close fed by the caller,
// pacing and drawing size for the pacing's tests, what the device has seen.
#include "platform/device/script/script_device.h"

// The random generator itself (the seed libInit takes is platformOptions().seed).
#include "platform/core/random.h"

// Log.txt opened and closed around a test's loads, or silenced for a fuzzer.
#include "platform/core/log.h"

// The player's settings as the window's device reads them: a run started from settings of the
// caller's own (read from text, forgotten again), the documented key names.
#include "platform/core/settings.h"

// Messages that quote a file's or the user's bytes; what a path names before it is read.
#include "platform/core/file_kind.h"
#include "platform/core/printable.h"

// Memory: the heap in use and the resident size for the long runs; the C library's own heap
// policy for the benchmark that compares it with the game's.
#include "platform/core/heap.h"
#include "platform/core/process_memory.h"

// The renderer: rasterising on or off, captures and reading a target back, the drawing size,
// its start-up on a context of the caller's own; what it asks of GL (draw counts) and the
// savings a benchmark can switch off; the interface every model shader is written against.
#include "platform/gfx/draw_stats.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/shader_interface.h"

// What a loader made of a file: the model's frames, meshes, materials and animations, the
// instance behind a handle; a decoded image.
#include "platform/image/image.h"
#include "platform/model/model_data.h"

// The collision grid as built, its exact tests and queries.
#include "platform/collision/collision_data.h"

// Sounds as the mixer plays them, the mixer, the WAV header the tools write, the script
// device's sound file.
#include "platform/sound/mixer.h"
#include "platform/sound/sound_data.h"
#include "platform/sound/sound_output.h"
#include "platform/sound/wav_header.h"

namespace mirage {

// Under the sanitizer, keeps every module loaded so far (the GL driver of a context just made)
// for the life of the process; nothing otherwise. Whoever makes a GL context calls it after
// (the device's window does; a test's own context must too).
void keepDriverModulesLoaded();

// The web build: called after each frame is shown, with its number (1 for the first). The
// page's trace line is handed over from here.
void webDeviceOnPresent(void (*hook)(int frame));

}  // namespace mirage
