// A window of the SDL offscreen driver with a GL context of its own, for the render and shader
// tests: desktop OpenGL 3.3 core (what the game asks for) or OpenGL ES 3.0.
#pragma once

#include <SDL.h>

#include <string>

#include "support/portable.h"

namespace testsupport {

enum class GlApi { Desktop33, Es30 };

// Windows' OpenGL (WGL, as Wine gives it too) offers no OpenGL ES contexts, and the game on
// Windows draws on desktop OpenGL only; the ES checks run where ES is a target.
constexpr const char* kNoEsContexts = "no OpenGL ES contexts on this system's OpenGL";

struct GlContext {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Whatever was current before, made current again by closeGlContext.
  SDL_Window* previousWindow = nullptr;
  SDL_GLContext previousContext = nullptr;
};

// Opens the window and its context (24-bit depth, double buffered) and makes it current; the
// attributes are set back to desktop 3.3 core after, so the next context asked for anywhere in
// the program is the desktop kind. On failure returns false with SDL's reason in *error and
// leaves nothing open.
bool openGlContext(GlContext* c, GlApi api, int width, int height, std::string* error);
// Does nothing for a context that is not open.
void closeGlContext(GlContext* c);

}  // namespace testsupport
