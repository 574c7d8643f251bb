/*
 * Gives a test a hidden window with a current OpenGL 3.3 core or ES 3.0 context on SDL's offscreen
 * driver. Opening notes the context that was current and closing makes it current again, so
 * contexts can nest if closed in reverse order. Each successful open holds one reference on SDL's
 * video subsystem until its close.
 */
#include "support/gl_context.h"

#include "platform/platform_tools.h"

namespace testsupport {

namespace {

void askFor(GlApi api) {
  const bool es = api == GlApi::Es30;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
}

}  // namespace

bool openGlContext(GlContext* c, GlApi api, int width, int height, std::string* error) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  // Read before the new context is created, since creating it makes it current.
  c->previousWindow = SDL_GL_GetCurrentWindow();
  c->previousContext = SDL_GL_GetCurrentContext();
  askFor(api);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  c->window =
      SDL_CreateWindow("mirage test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (c->window) c->context = SDL_GL_CreateContext(c->window);
  if (!c->context) *error = SDL_GetError();
  // These attributes are global to SDL; without this reset, a later window could inherit the ES
  // request.
  askFor(GlApi::Desktop33);
  if (!c->context) {
    if (c->window) SDL_DestroyWindow(c->window);
    *c = GlContext{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  mirage::keepDriverModulesLoaded();
  return true;
}

void closeGlContext(GlContext* c) {
  if (!c->context) return;  // never opened, or already closed
  SDL_GL_DeleteContext(c->context);
  SDL_DestroyWindow(c->window);
  if (c->previousContext) SDL_GL_MakeCurrent(c->previousWindow, c->previousContext);
  *c = GlContext{};
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace testsupport
