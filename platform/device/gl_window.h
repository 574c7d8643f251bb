// The window with its OpenGL 3.3 core context, shared by the device backends.
#pragma once

#include <SDL2/SDL.h>

#include "platform/device/device.h"

namespace mirage {

struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// Creates the 640x480 window titled "mirage" (with extra SDL window flags) and its GL context,
// and logs the renderer. On failure logs the reason, releases what it made and returns false.
bool glWindowOpen(GlWindow* w, Uint32 extraFlags);
void glWindowClose(GlWindow* w);

}  // namespace mirage
