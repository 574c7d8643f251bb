// The script device's surface on the desktop: a hidden window on SDL's offscreen video driver
// (on Windows its windows driver), which still gives a real GL context, without vsync.
#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/device/gl_window.h"
#include "platform/device/script/script_surface.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gl.h"

namespace mirage {

namespace {

// The swap of an offscreen surface returns at once, so, left alone, the game would queue frame
// after frame while the software rasteriser is still drawing the earlier ones, and the driver
// would keep each queued frame's memory for good. A real window's swap holds the game back
// until the display takes the frame; this waits for the frame before instead (one frame may
// still be drawing while the game works out the next one), or for this frame itself.
void waitForFrames(FrameWait wait) {
  GLsync& previousFrame = scriptSurface().previousFrame;
  switch (wait) {
    case FrameWait::Never:
      break;
    case FrameWait::PreviousFrame: {
      const GLsync thisFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      if (previousFrame) {
        glClientWaitSync(previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(previousFrame);
      }
      previousFrame = thisFrame;
      break;
    }
    case FrameWait::ThisFrame:
      glFinish();
      break;
  }
}

}  // namespace

bool scriptSurfaceOpen() {
  // This device never shows a window, whatever SDL_VIDEODRIVER says: SDL's offscreen driver,
  // or on Windows (which has no offscreen GL) a window of the windows driver kept hidden.
#ifdef _WIN32
  const char* driver = "windows";
#else
  const char* driver = "offscreen";
#endif
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    logLine("cannot start SDL's %s video: %s", driver, SDL_GetError());
    return false;
  }
  GlWindow w;
  if (!glWindowOpen(&w, SDL_WINDOW_HIDDEN)) {
    SDL_Quit();
    return false;
  }
  ScriptSurface& s = scriptSurface();
  s.window = w.window;
  s.context = w.context;
  SDL_GL_SetSwapInterval(0);
  return true;
}

void scriptSurfaceClose() {
  scriptSurfaceForgetFrames();
  ScriptSurface& s = scriptSurface();
  GlWindow w{s.window, s.context};
  glWindowClose(&w);
  s = ScriptSurface{};
  SDL_Quit();
}

void scriptSurfacePump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

void scriptSurfaceSwap(FrameWait wait) {
  gfxShowBackBuffer(kBackBufferWidth, kBackBufferHeight);
  SDL_GL_SwapWindow(scriptSurface().window);
  waitForFrames(wait);
}

void scriptSurfaceForgetFrames() {
  ScriptSurface& s = scriptSurface();
  if (s.previousFrame && s.context) glDeleteSync(s.previousFrame);
  s.previousFrame = nullptr;
}

}  // namespace mirage
