// The script device backend: offscreen GL window, input and close from the caller, no pacing.
#include "platform/device/script/script_device.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/gl_window.h"
#include "platform/device/input_map.h"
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
  GlWindow window;
};

ScriptState& state() {
  static ScriptState s;
  return s;
}

bool scriptOpen() {
  ScriptState& s = state();
  // The offscreen driver whatever SDL_VIDEODRIVER says: this device never shows a window.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    logLine("cannot start SDL's offscreen video: %s", SDL_GetError());
    return false;
  }
  if (!glWindowOpen(&s.window, SDL_WINDOW_HIDDEN)) {
    SDL_Quit();
    return false;
  }
  SDL_GL_SetSwapInterval(0);
  s.counts = {};
  return true;
}

void scriptClose() {
  glWindowClose(&state().window);
  SDL_Quit();
}

bool scriptPump() {
  ScriptState& s = state();
  ++s.counts.pumps;
  if (s.hooks.beforePump) s.hooks.beforePump(s.counts.presents + 1);
  // Keep SDL's own queue drained; nothing in it is input here.
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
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
  gfxShowBackBuffer(kBackBufferWidth, kBackBufferHeight);
  SDL_GL_SwapWindow(s.window.window);
  ++s.counts.presents;
  if (s.hooks.afterPresent) s.hooks.afterPresent(s.counts.presents);
}

}  // namespace

const DeviceBackend& scriptDevice() {
  static const DeviceBackend device{"script",      scriptOpen,       scriptClose,
                                    scriptPump,    scriptKeys,       scriptPadBits,
                                    scriptCameraTurn, scriptPresent};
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

ScriptCounts scriptCounts() {
  return state().counts;
}

}  // namespace mirage
