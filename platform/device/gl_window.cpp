#include "platform/device/gl_window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/core/log.h"
#include "platform/gfx/gl.h"
#include "platform/platform_tools.h"

namespace mirage {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver is loaded with the context and unloaded with it, and the leak checker then
// reports what the driver still held (through its own globals) as leaked from an unnamed
// module. Under the sanitizer, keep every module loaded so far for the life of the process.
void keepDriverModulesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0])
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void keepDriverModulesLoaded() {}
#endif

bool glWindowOpen(GlWindow* w, Uint32 extraFlags) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  w->window = SDL_CreateWindow("mirage", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kBackBufferWidth, kBackBufferHeight, SDL_WINDOW_OPENGL | extraFlags);
  if (!w->window) {
    logLine("cannot open the window: %s", SDL_GetError());
    return false;
  }
  w->context = SDL_GL_CreateContext(w->window);
  if (!w->context) {
    logLine("cannot create an OpenGL 3.3 core context: %s", SDL_GetError());
    glWindowClose(w);
    return false;
  }
  if (SDL_GL_MakeCurrent(w->window, w->context) != 0) {
    logLine("cannot make the OpenGL context current: %s", SDL_GetError());
    glWindowClose(w);
    return false;
  }
  if (glVersionNumber() < 33) {
    logLine("OpenGL 3.3 is needed, the driver gives %d.%d", glVersionNumber() / 10,
            glVersionNumber() % 10);
    glWindowClose(w);
    return false;
  }
  keepDriverModulesLoaded();
  const auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "(unknown)";
  };
  logLine("GL renderer: %s (%s); version: %s", text(GL_RENDERER), text(GL_VENDOR),
          text(GL_VERSION));
  int drawableWidth = 0, drawableHeight = 0;
  SDL_GL_GetDrawableSize(w->window, &drawableWidth, &drawableHeight);
  // The game's picture is always 640x480; a larger drawing area (full screen, high-DPI)
  // shows it scaled.
  if (drawableWidth != kBackBufferWidth || drawableHeight != kBackBufferHeight)
    logLine("drawing area %dx%d: the %dx%d picture is shown scaled", drawableWidth,
            drawableHeight, kBackBufferWidth, kBackBufferHeight);
  return true;
}

void glWindowClose(GlWindow* w) {
  if (w->context) SDL_GL_DeleteContext(w->context);
  if (w->window) SDL_DestroyWindow(w->window);
  w->context = nullptr;
  w->window = nullptr;
}

}  // namespace mirage
