// The real device: an SDL window with the GL context, the keyboard and the pads, and paced
// presentation.
#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/gl_window.h"
#include "platform/device/input_map.h"
#include "platform/device/sdl/frame_pacer.h"
#include "platform/device/sdl/pads.h"

namespace mirage {

namespace {

struct SdlState {
  GlWindow window;
  PadList pads;
  FramePacer pacer;
  KeyState keys{};
  bool focused = true;  // a new window is the active one; only a focus-lost event changes that
  bool closed = false;
};

SdlState* gSdl = nullptr;

bool sdlOpen() {
  // Pads are read whether or not SDL thinks the window has the focus (the offscreen driver and
  // some window managers never give it); the game itself stands still in the background.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const bool withPads = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
  if (!withPads) {
    logLine("pads are not available: %s", SDL_GetError());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      logLine("cannot start SDL video: %s", SDL_GetError());
      return false;
    }
  }
  auto* s = new SdlState;
  if (!glWindowOpen(&s->window, SDL_WINDOW_SHOWN)) {
    delete s;
    SDL_Quit();
    return false;
  }
  // Keys are read as keys; no text entry (and no input-method window) is wanted.
  SDL_StopTextInput();
  if (SDL_GL_SetSwapInterval(1) != 0) logLine("vsync is not available: %s", SDL_GetError());
  SDL_DisplayMode mode;
  int refresh = 0;
  if (SDL_GetWindowDisplayMode(s->window.window, &mode) == 0) refresh = mode.refresh_rate;
  s->pacer.setRate(refresh > 0 ? refresh : 60);
  logLine("frame pacing at %d Hz", refresh > 0 ? refresh : 60);
  gSdl = s;
  return true;
}

void sdlClose() {
  if (!gSdl) return;
  gSdl->pads.closeAll();
  glWindowClose(&gSdl->window);
  delete gSdl;
  gSdl = nullptr;
  SDL_Quit();
}

void handle(SdlState* s, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      s->closed = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) s->closed = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        s->focused = false;
        s->keys.fill(false);  // keys released elsewhere never send their key-up here
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) s->focused = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (const int code = scanCodeFromSdl(e.key.keysym.scancode))
        s->keys[static_cast<size_t>(code)] = e.type == SDL_KEYDOWN;
      break;
    case SDL_JOYDEVICEADDED:
      s->pads.added(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      s->pads.removed(e.jdevice.which);
      break;
    default:
      break;
  }
}

bool sdlPump() {
  SdlState* s = gSdl;
  SDL_Event e;
  // Peeping instead of polling takes every waiting event: SDL_PollEvent stops early at the
  // marker SDL leaves in the queue after a wait, which would hold a close back by a frame.
  SDL_PumpEvents();
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(s, e);
  // In the background the game stands still: wait here until the window is active again.
  while (!s->closed && !s->focused) {
    if (SDL_WaitEvent(&e)) handle(s, e);
  }
  return s->closed;
}

const KeyState& sdlKeys() {
  return gSdl->keys;
}

uint32_t sdlPadBits(int pad) {
  return gSdl->pads.bits(pad);
}

uint32_t sdlCameraTurn() {
  return 0;
}

void sdlPresent() {
  const auto before = FramePacer::Clock::now();
  SDL_GL_SwapWindow(gSdl->window.window);
  gSdl->pacer.afterSwap(FramePacer::Clock::now() - before);
}

}  // namespace

const DeviceBackend& sdlDevice() {
  static const DeviceBackend device{"window", sdlOpen,    sdlClose,      sdlPump,
                                    sdlKeys,  sdlPadBits, sdlCameraTurn, sdlPresent};
  return device;
}

}  // namespace mirage
