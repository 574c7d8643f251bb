// The script device backend: input and close from the caller, no pacing, drawing into the
// script surface (an offscreen GL window, or nothing under node).
#include "platform/device/script/script_device.h"

#include <thread>

#include "platform/device/device.h"
#include "platform/device/frame_pacer.h"
#include "platform/device/input_map.h"
#include "platform/device/script/script_surface.h"
#include "platform/gfx/gfx.h"

namespace mirage {

namespace {

struct ScriptState {
  bool enabled = false;
  ScriptHooks hooks;
  KeyState keys{};
  uint32_t pad = 0;
  uint32_t cameraTurn = 0;
  bool quitRequested = false;
  ScriptCounts counts{};
  FrameWait frameWait = FrameWait::PreviousFrame;
  bool paced = false;
  std::chrono::milliseconds presentDelay{0};
  FramePacer pacer;
  int drawableWidth = kBackBufferWidth;
  int drawableHeight = kBackBufferHeight;
};

ScriptState& state() {
  static ScriptState s;
  return s;
}

bool scriptOpen() {
  if (!scriptSurfaceOpen()) return false;
  state().counts = {};
  state().pacer = FramePacer{};
  return true;
}

void scriptClose() {
  scriptSurfaceClose();
}

bool scriptPump() {
  ScriptState& s = state();
  ++s.counts.pumps;
  if (s.hooks.beforePump) s.hooks.beforePump(s.counts.presents + 1);
  scriptSurfacePump();
  return s.quitRequested;
}

const KeyState& scriptKeys() {
  return state().keys;
}

uint32_t scriptPadBits(int pad) {
  return pad == 1 ? state().pad : 0;
}

uint32_t scriptCameraTurn() {
  return state().cameraTurn;
}

void scriptPresent() {
  ScriptState& s = state();
  // A step left undrawn to catch up with the clock has nothing to show.
  const bool drawn = !gfxFrameUndrawn();
  if (drawn) {
    scriptSurfaceSwap(s.frameWait);
    if (s.presentDelay.count() > 0) std::this_thread::sleep_for(s.presentDelay);
    ++s.counts.pictures;
  }
  ++s.counts.presents;
  if (s.paced) gfxSetFrameUndrawn(!s.pacer.afterStep(drawn, FramePacer::Clock::duration{}));
  if (s.hooks.afterPresent) s.hooks.afterPresent(s.counts.presents);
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
  return state().enabled;
}

void scriptDeviceEnable(ScriptHooks hooks) {
  ScriptState& s = state();
  s.enabled = true;
  s.hooks = std::move(hooks);
  s.keys.fill(false);
  s.pad = 0;
  s.cameraTurn = 0;
  s.quitRequested = false;
  s.frameWait = FrameWait::PreviousFrame;
  s.paced = false;
  s.presentDelay = std::chrono::milliseconds(0);
  s.drawableWidth = kBackBufferWidth;
  s.drawableHeight = kBackBufferHeight;
}

void scriptDeviceDisable() {
  ScriptState& s = state();
  s.enabled = false;
  s.hooks = {};
}

void scriptSetKey(int scanCode, bool held) {
  if (scanCode >= 0 && scanCode <= 0xFF) state().keys[static_cast<size_t>(scanCode)] = held;
}

void scriptSetPad(uint32_t mask) {
  state().pad = mask;
}

void scriptSetCameraTurn(uint32_t bits) {
  state().cameraTurn = bits;
}

void scriptReleaseAll() {
  state().keys.fill(false);
  state().pad = 0;
  state().cameraTurn = 0;
}

void scriptRequestQuit() {
  state().quitRequested = true;
}

void scriptSetFrameWait(FrameWait wait) {
  ScriptState& s = state();
  scriptSurfaceForgetFrames();
  s.frameWait = wait;
}

void scriptSetPaced(bool paced) {
  state().paced = paced;
}

void scriptSetDrawableSize(int width, int height) {
  state().drawableWidth = width;
  state().drawableHeight = height;
}

void scriptDrawableSize(int* width, int* height) {
  *width = state().drawableWidth;
  *height = state().drawableHeight;
}

void scriptSetPresentDelay(std::chrono::milliseconds delay) {
  state().presentDelay = delay;
}

ScriptCounts scriptCounts() {
  return state().counts;
}

}  // namespace mirage
