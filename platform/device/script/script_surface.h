// What the script device draws on: SDL's offscreen window with a real GL context on the
// desktop (offscreen_surface.cpp); nothing at all in the web build's tools under node
// (web/node_surface.cpp), where there is no canvas and the renderer stays off.
#pragma once

#include "platform/device/script/script_device.h"
#include "platform/gfx/gl.h"

struct SDL_Window;

namespace mirage {

// What the desktop's surface holds while it is open: the hidden window with its GL context,
// and the fence of the frame shown last. A member of the platform's state
// (device/platform_state.h), which needs no SDL header for it.
struct ScriptSurface {
  SDL_Window* window = nullptr;
  void* context = nullptr;         // the window's SDL_GLContext
  GLsync previousFrame = nullptr;  // fence after the last frame shown
};

ScriptSurface& scriptSurface();

// False (with a Log.txt line) when it cannot be had, with everything it opened closed again.
bool scriptSurfaceOpen();
void scriptSurfaceClose();
// Drains the window system's own event queue (nothing in it is input for the script device).
void scriptSurfacePump();
// Shows the back buffer, then waits for the frames drawn as `wait` says.
void scriptSurfaceSwap(FrameWait wait);
// Drops what it keeps of the frame before (a new way of waiting starts afresh).
void scriptSurfaceForgetFrames();

#ifdef __EMSCRIPTEN__
constexpr bool kScriptSurfaceDraws = false;
#else
constexpr bool kScriptSurfaceDraws = true;
#endif

}  // namespace mirage
