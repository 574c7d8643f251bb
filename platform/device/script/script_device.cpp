// The script device backend: input and close from the caller, no pacing, drawing into the
// script surface (an offscreen GL window, or nothing under node).
#include "platform/device/script/script_device.h"

#include <thread>

#include "platform/device/device.h"
#include "platform/device/frame_pacer.h"
#include "platform/device/input_map.h"
#include "platform/device/platform_state.h"
#include "platform/device/script/script_surface.h"
#include "platform/gfx/gfx.h"

namespace mirage {

namespace {

// What the caller chose and feeds in: it outlives libEnd.
ScriptOptions& script() {
  return platformOptions().script;
}

// The last run's report: made afresh by libInit, read by the caller after the close too.
ScriptCounts& counts() {
  return lastRun().script;
}

bool scriptOpen() {
  return scriptSurfaceOpen();
}

void scriptClose() {
  scriptSurfaceClose();
}

bool scriptPump() {
  ScriptOptions& s = script();
  ++counts().pumps;
  if (s.hooks.beforePump) s.hooks.beforePump(counts().presents + 1);
  scriptSurfacePump();
  return s.quitRequested;
}

const KeyState& scriptKeys() {
  return script().keys;
}

uint32_t scriptPadBits(int pad) {
  return pad == 1 ? script().pad : 0;
}

uint32_t scriptCameraTurn() {
  return script().cameraTurn;
}

void scriptPresent() {
  ScriptOptions& s = script();
  // A step left undrawn to catch up with the clock has nothing to show.
  const bool drawn = !gfxFrameUndrawn();
  if (drawn) {
    scriptSurfaceSwap(s.frameWait);
    if (s.presentDelay.count() > 0) std::this_thread::sleep_for(s.presentDelay);
    ++counts().pictures;
  }
  ++counts().presents;
  if (s.paced) gfxSetFrameUndrawn(!platformState().scriptPacer.afterStep(drawn, FramePacer::Clock::duration{}));
  if (s.hooks.afterPresent) s.hooks.afterPresent(counts().presents);
}

}  // namespace

void scriptDrawableSize(int* width, int* height);

const DeviceBackend& scriptDevice() {
  static const DeviceBackend device{"script",         scriptOpen,    scriptClose,
                                    scriptPump,       scriptKeys,    scriptPadBits,
                                    scriptCameraTurn, scriptPresent, !kScriptSurfaceDraws,
                                    scriptDrawableSize};
  return device;
}

bool scriptDeviceEnabled() {
  return script().enabled;
}

void scriptDeviceEnable(ScriptHooks hooks) {
  script() = ScriptOptions{};
  script().enabled = true;
  script().hooks = std::move(hooks);
}

void scriptSetKey(int scanCode, bool held) {
  if (scanCode >= 0 && scanCode <= 0xFF) script().keys[static_cast<size_t>(scanCode)] = held;
}

void scriptSetPad(uint32_t mask) {
  script().pad = mask;
}

void scriptSetCameraTurn(uint32_t bits) {
  script().cameraTurn = bits;
}

void scriptReleaseAll() {
  script().keys.fill(false);
  script().pad = 0;
  script().cameraTurn = 0;
}

void scriptRequestQuit() {
  script().quitRequested = true;
}

void scriptSetFrameWait(FrameWait wait) {
  scriptSurfaceForgetFrames();
  script().frameWait = wait;
}

void scriptSetPaced(bool paced) {
  script().paced = paced;
}

void scriptSetDrawableSize(int width, int height) {
  script().drawableWidth = width;
  script().drawableHeight = height;
}

void scriptDrawableSize(int* width, int* height) {
  *width = script().drawableWidth;
  *height = script().drawableHeight;
}

void scriptSetPresentDelay(std::chrono::milliseconds delay) {
  script().presentDelay = delay;
}

ScriptCounts scriptCounts() {
  return lastRun().script;
}

}  // namespace mirage
