// What the platform holds while it runs, in one record with one owner: libInit makes it afresh
// and libEnd destroys it, so a second libInit starts clean. What a caller chose and what must
// outlive a run are beside it in platformOptions() (core/platform_options.h).
//
// Each part keeps its own sub-record type in its own folder (RandomState in core/, GfxState in
// gfx/, SoundState in sound/ ...) and reaches it through an accessor declared there
// (randomState(), gfx(), soundState() ...); the accessors are defined in platform_state.cpp,
// the one file that sees every part, so no part includes another's header to find its state.
// Used outside libInit..libEnd (a loader's or the renderer's test, a benchmark that runs the
// world without a window), the record is made on first use and lasts until the next libInit
// or libEnd.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/asset_folders.h"
#include "platform/core/heap.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/device/device.h"
#include "platform/device/frame_pacer.h"
#include "platform/device/input_map.h"
#include "platform/device/input_record.h"
#include "platform/device/script/script_surface.h"
#include "platform/gfx/draw_stats.h"
#include "platform/gfx/gfx_state.h"
#include "platform/image/image_state.h"
#include "platform/model/model_state.h"
#include "platform/sound/sound_state.h"

namespace mirage {

// The frame-rate line F3 shows: steps (pumps) and pictures (presents) counted over each second
// of the clock; nothing of it reaches the game.
struct RateLine {
  bool shown = false;
  bool keyHeld = false;
  std::chrono::steady_clock::time_point secondStart{};
  int steps = 0, pictures = 0;
  char text[64] = "";
};

// The system operations' own (device/system.cpp).
struct SystemState {
  const DeviceBackend* device = nullptr;  // the open backend
  bool closed = false;                    // the window has been closed
  bool softwareRenderer = false;          // the GL renderer draws on the processor
  std::string drawSizeWhy;                // the reason last logged for the size drawn
  RateLine rate;
};

struct PlatformState {
  LogFile log;  // first, so that it goes last: the other members' ends may still log
  // The images next: the record's members go in the reverse order, and an image that goes
  // with the models or the renderer's font still asks the image state how to free its texture.
  ImageState images;
  ModelState models;
  SystemState system;
  std::unique_ptr<DeviceState> backend;  // the open backend's record, made by its open
  RandomState random;
  HeapHandBack heap;
  AssetFolders assets;
  SettingsStore settings;
  KeyBindings keys;
  InputRecorder recorder;
  FramePacer scriptPacer;      // the script device's, when it is paced
  ScriptSurface scriptSurface;  // the script device's, open between its open and close
  Resolution resolution;        // the rule the frame is drawn by (device/resolution.h)
  GfxState gfx;
  DrawCounts draws;
  SoundState sound;
};

// The platform's state now (made on first use outside libInit..libEnd).
PlatformState& platformState();
// libInit: a fresh record in place of any before. libEnd: the record goes.
void platformStateBegin();
void platformStateEnd();

}  // namespace mirage
