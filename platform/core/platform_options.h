// What a caller chooses about the platform before libInit, and keeps after libEnd: one record,
// `platformOptions()`, beside the state that lives from libInit to libEnd only.
//
// Every part of the platform reads its choices here (the seed from core, the script device and
// the window from device/, rasterising from gfx/, the volume from sound/), so the record sits in
// core/, below all of them, and holds plain values and std::function hooks only: no part's own
// header is needed to read or write it. A test or tool sets what it needs and puts everything
// back with one assignment:
//
//   mirage::platformOptions().seed = 7;
//   mirage::platformOptions().script.enabled = true;
//   GameMain();
//   mirage::platformOptions() = {};
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mirage {

// The caller's side of the script device (no visible window, input set by the caller).
struct ScriptHooks {
  // Called at the start of each pumpMessages, before it answers; `frame` is the number of the
  // pass that is starting (1 for the first). Set the frame's input or request the close here.
  std::function<void(int frame)> beforePump;
  // Called after each present with the number of the frame just shown (1 for the first).
  std::function<void(int frame)> afterPresent;
};

// How present waits for the drawing of the frames it shows. The offscreen swap itself never
// waits, so present does: by default for the frame before the one just shown (as a window's
// swap with one frame queued), which keeps the driver's memory flat. Benchmarks compare the
// other two ways.
enum class FrameWait {
  Never,          // not at all: frames queue up inside the driver
  PreviousFrame,  // until the frame shown before this one has been drawn
  ThisFrame,      // until this frame has been drawn
};

struct ScriptOptions {
  bool enabled = false;  // libInit opens the script device instead of the window
  ScriptHooks hooks;
  // The input the device answers with: keys by DirectInput scan code, pad 1's mask, the camera
  // turn bits; the window counts as closed from the next pump once quitRequested is set.
  std::array<bool, 256> keys{};
  uint32_t pad = 0;
  uint32_t cameraTurn = 0;
  bool quitRequested = false;
  FrameWait frameWait = FrameWait::PreviousFrame;
  // Paced as the window is (60 steps a second, steps left undrawn after a slow picture); off,
  // the device runs as fast as the machine goes.
  bool paced = false;
  // A slow machine for the pacing's tests: every picture shown costs this much more time.
  std::chrono::milliseconds presentDelay{0};
  // The size in pixels the frames are drawn at (a capture's size).
  int drawableWidth = 640;
  int drawableHeight = 480;
};

// How the window device opens (setWindowed; the window's own tests).
struct WindowOptions {
  bool fullscreen = false;  // open full screen on the desktop's own mode
  // Accept SDL's offscreen and dummy video drivers, which show nothing. Only the window
  // device's own tests want that; the game refuses them.
  bool allowHeadless = false;
};

// How large the frame is drawn (the forms of `--resolution`, in device/resolution.h).
struct Resolution {
  enum class Kind { Auto, Native, Size, Percent } kind = Kind::Auto;
  int width = 0;  // Size
  int height = 0;
  int percent = 100;  // Percent
};

// Work the renderer saves that a benchmark or test can switch off (each leaves the picture as
// it is).
struct DrawSavings {
  // Meshes without skinning go through a vertex shader without the bone palette.
  bool staticVertexShader = true;
  // Only the texture units the program samples are bound.
  bool sampledUnitsOnly = true;
  // A mesh's bone palette goes to the program once per draw of the model, not once per part.
  bool palettePerModel = true;
  // A material without a highlight (no specular colour) goes through a pixel shader that
  // does not compute one (the stage's: the light's half vector and a pow per pixel, for
  // nothing).
  bool matteWithoutHighlight = true;
  // A material whose lit colour is 1 whatever the light (no diffuse colour, ambient and
  // emissive light reaching 1: the sky) goes through a pixel shader that only samples its
  // texture.
  bool glowingWithoutLight = true;
  // A still model's opaque triangles are drawn in pieces, nearest first, so that the depth
  // test rejects what they hide before it is shaded (gfx/depth_order.h).
  bool nearestFirst = true;
  // Of those pieces, the ones lying wholly outside the view are not sent (gfx/view_cull.h).
  bool piecesInViewOnly = true;
  // Blended textured triangles (the blob shadows) are drawn only within the pixels where they
  // can meet a texel with alpha (gfx/texel_reach.h).
  bool trianglesWithinReach = true;
  // A model is drawn only within the rectangle of the target the caller says it uses
  // (setModelDrawArea: the stage in the camouflage picture, around the characters).
  bool modelsWithinArea = true;
};

struct PlatformOptions {
  // The seed libInit gives the random numbers instead of the millisecond clock (the same game
  // twice: `mirage --seed`, tools, tests).
  std::optional<uint32_t> seed;
  // glibc's own heap policy instead of the game's (see heap.h), for the benchmark comparing them.
  bool heapLeftToLibrary = false;
  // Log.txt takes no lines (fuzz targets load thousands of bad files).
  bool logQuiet = false;
  // libInit on the window reads settings.ini (and the game writes it back); off, the defaults.
  bool useSettings = true;

  ScriptOptions script;
  WindowOptions window;
  // A rule chosen before libInit (setResolution, the command line's --resolution) wins over the
  // player's settings for the next start only: libInit takes it and clears it.
  std::optional<Resolution> resolution;
  // The web build: called after each frame is shown, with its number (1 for the first).
  void (*webOnPresent)(int frame) = nullptr;

  // Drawing calls reach GL; off, a frame's state is computed the same and nothing is drawn
  // (tests that check only the trace, and captures of chosen frames).
  bool rasterising = true;
  // Targets may be multisampled; off, never (a benchmark's single-sampled frame).
  bool multisampling = true;
  DrawSavings drawSavings;

  // A volume (0..1) and a mute chosen before libInit (the command line) hold for the next run
  // instead of the settings'; libInit takes them and clears them.
  std::optional<float> volume;
  std::optional<bool> muted;
  // The script device's sound goes to this WAV file when it is not empty.
  std::string soundFile;
  // The file the next run's input is recorded into (recordInput); that start takes it.
  std::string recordInput;
};

PlatformOptions& platformOptions();

// What the script device has seen since the last libInit.
struct ScriptCounts {
  int pumps = 0;     // pumpMessages calls
  int presents = 0;  // present calls: one per step
  int pictures = 0;  // presents that showed a drawn picture (all of them unless paced)
};

// What the last run tells whoever looks after its libEnd (tests, tools, the recording's
// caller): libInit makes it afresh, and it stays after libEnd until the next libInit, whatever
// becomes of the options.
struct RunReport {
  ScriptCounts script;
  bool soundWritten = true;      // the script device's sound file was written in full
  bool recordingFailed = false;  // the input recording could not be written in full
};

RunReport& lastRun();

}  // namespace mirage
