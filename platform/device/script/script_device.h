// The script device: the system operations with no visible window (SDL's offscreen video
// driver, which still gives a real GL context), with the keys, the pad mask and the window
// close fed by the caller. Tests and tools switch it on and then run the real GameMain; what
// they chose of it lives in platformOptions().script (hooks, input, pacing, drawing size, and
// what the device saw), so one assignment puts it all back.
//
//   mirage::ScriptHooks hooks;
//   hooks.beforePump = [](int frame) { if (frame > 100) mirage::scriptRequestQuit(); };
//   mirage::scriptDeviceEnable(hooks);
//   GameMain();
//   mirage::platformOptions() = {};
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/core/platform_options.h"

namespace mirage {

// Every libInit from now on opens the script device instead of the window, with these hooks
// and the script's input all released (platformOptions().script made afresh, enabled).
void scriptDeviceEnable(ScriptHooks hooks = {});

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

// How present waits for the frames it shows (FrameWait in platform_options.h).
void scriptSetFrameWait(FrameWait wait);
// Paced as the window is: 60 steps a second on the clock, with steps left undrawn to catch up
// after a slow picture. Off at first: tests and tools run as fast as the machine goes.
void scriptSetPaced(bool paced);
// The size in pixels the frames are drawn at (a capture's size); 640 x 480 at first.
void scriptSetDrawableSize(int width, int height);
// A slow machine for the pacing's tests: every picture shown costs this much more time.
void scriptSetPresentDelay(std::chrono::milliseconds delay);

// What the device has seen since the last libInit (lastRun().script): kept after libEnd for the
// caller to read, whatever becomes of the options.
ScriptCounts scriptCounts();

}  // namespace mirage
