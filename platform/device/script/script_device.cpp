// The script device backend: offscreen GL window, input and close from the caller, no pacing.
#include "platform/device/script/script_device.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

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
  FrameWait frameWait = FrameWait::PreviousFrame;
  GLsync previousFrame = nullptr;  // fence after the last frame shown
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

void forgetPreviousFrame(ScriptState& s) {
  if (s.previousFrame) glDeleteSync(s.previousFrame);
  s.previousFrame = nullptr;
}

void scriptClose() {
  forgetPreviousFrame(state());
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

// The swap of an offscreen surface returns at once, so, left alone, the game would queue frame
// after frame while the software rasteriser is still drawing the earlier ones, and the driver
// would keep each queued frame's memory for good. A real window's swap holds the game back
// until the display takes the frame; this waits for the frame before instead (one frame may
// still be drawing while the game works out the next one), or for this frame itself.
void waitForFrames(ScriptState& s) {
  switch (s.frameWait) {
    case FrameWait::None:
      break;
    case FrameWait::PreviousFrame: {
      const GLsync thisFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      if (s.previousFrame) {
        glClientWaitSync(s.previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(s.previousFrame);
      }
      s.previousFrame = thisFrame;
      break;
    }
    case FrameWait::ThisFrame:
      glFinish();
      break;
  }
}

void scriptPresent() {
  ScriptState& s = state();
  gfxShowBackBuffer(kBackBufferWidth, kBackBufferHeight);
  SDL_GL_SwapWindow(s.window.window);
  waitForFrames(s);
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
  s.frameWait = FrameWait::PreviousFrame;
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
  if (s.window.context) forgetPreviousFrame(s);
  s.frameWait = wait;
}

ScriptCounts scriptCounts() {
  return state().counts;
}

}  // namespace mirage
