// The X server's own view of the window. Where no window manager runs (a bare X server), SDL's
// full screen changes only SDL's idea of the window's size: the X window keeps its place and
// size, and a picture drawn for the size SDL reports shows only its corner. These ask and tell
// the X server itself; elsewhere (Wayland, Windows) they do nothing and answer false.
#pragma once

#include <SDL2/SDL.h>

namespace mirage {

// The window's size in pixels as the X server has it; false when it is not an X11 window.
bool x11WindowSize(SDL_Window* window, int* width, int* height);
// True when a window manager runs on the window's X server (one that says so, as every EWMH
// manager does); false on a bare X server, or when the window is not an X11 one.
bool x11HasWindowManager(SDL_Window* window);
// Moves and sizes the X window itself (the window manager would otherwise).
void x11PlaceWindow(SDL_Window* window, const SDL_Rect& area);
// True when the window is an X11 one.
bool x11Window(SDL_Window* window);

}  // namespace mirage
