// The script device: the system operations with no visible window (SDL's offscreen video
// driver, which still gives a real GL context), with the keys, the pad mask and the window
// close fed by the caller. Tests and tools switch it on and then run the real GameMain.
//
//   mirage::ScriptHooks hooks;
//   hooks.beforePump = [](int frame) { if (frame > 100) mirage::scriptRequestQuit(); };
//   mirage::scriptDeviceEnable(hooks);
//   GameMain();
//   mirage::scriptDeviceDisable();
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace mirage {

struct ScriptHooks {
  // Called at the start of each pumpMessages, before it answers; `frame` is the number of the
  // pass that is starting (1 for the first). Set the frame's input or request the close here.
  std::function<void(int frame)> beforePump;
  // Called after each present with the number of the frame just shown (1 for the first).
  std::function<void(int frame)> afterPresent;
};

// Every libInit from now on opens the script device instead of the window. Clears the keys,
// the pad mask and any close request.
void scriptDeviceEnable(ScriptHooks hooks = {});
// Back to the real window for the next libInit.
void scriptDeviceDisable();

// Holds or releases a key by DirectInput scan code (keyDown, and the keyboard half of readPad).
void scriptSetKey(int scanCode, bool held);
// The pad half of readPad (pad 1).
void scriptSetPad(uint32_t mask);
// The camera turn bits readCameraTurn answers (what the right stick and the mouse give).
void scriptSetCameraTurn(uint32_t bits);
// Releases every key, the pad and the camera turn.
void scriptReleaseAll();
// The window counts as closed from the next pumpMessages on.
void scriptRequestQuit();

// How present waits for the drawing of the frames it shows. The offscreen swap itself never
// waits, so present does: by default for the frame before the one just shown (as a window's
// swap with one frame queued), which keeps the driver's memory flat. Benchmarks compare the
// other two ways.
enum class FrameWait {
  None,           // not at all: frames queue up inside the driver
  PreviousFrame,  // until the frame shown before this one has been drawn
  ThisFrame,      // until this frame has been drawn
};
void scriptSetFrameWait(FrameWait wait);

// Paced as the window is: 60 steps a second on the clock, with steps left undrawn to catch up
// after a slow picture. Off at first: tests and tools run as fast as the machine goes.
void scriptSetPaced(bool paced);
// The size in pixels the frames are drawn at (a capture's size); 640 x 480 at first.
void scriptSetDrawableSize(int width, int height);
// A slow machine for the pacing's tests: every picture shown costs this much more time.
void scriptSetPresentDelay(std::chrono::milliseconds delay);

// What the device has seen since the last libInit.
struct ScriptCounts {
  int pumps;     // pumpMessages calls
  int presents;  // present calls: one per step
  int pictures;  // presents that showed a drawn picture (all of them unless paced)
};
ScriptCounts scriptCounts();

}  // namespace mirage
