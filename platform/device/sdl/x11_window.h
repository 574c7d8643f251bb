// The X server's own view of the window. Where no window manager runs (a bare X server), SDL's
// full screen changes only SDL's idea of the window's size: the X window keeps its place and
// size, and a picture drawn for the size SDL reports shows only its corner. These ask and tell
// the X server itself; elsewhere (Wayland, Windows) they do nothing and answer false.
#pragma once

#include <SDL2/SDL.h>

namespace mirage {

// The window's size in pixels as the X server has it; false when it is not an X11 window.
bool x11WindowSize(SDL_Window* window, int* width, int* height);
// True when a window manager runs on the window's X server: whether or not it announces itself
// (older ones such as twm do not), a manager is the one client that redirects the root
// window's children's moves to itself. False on a bare X server, or when the window is not an
// X11 one.
bool x11HasWindowManager(SDL_Window* window);
// True when the window manager announces itself as current managers do (EWMH): one that puts
// a window in full screen when SDL asks. Older ones ignore that request.
bool x11ManagerDoesFullScreen(SDL_Window* window);
// Moves and sizes the X window itself so that its drawing area covers `area` on the display.
// Under a window manager that frames the window (a title bar above, borders), the frame goes
// where asked and the drawing area lands off it by the frame's size: the device then moves it
// once more by that much (the frame's title bar going off the display in full screen).
void x11PlaceWindow(SDL_Window* window, const SDL_Rect& area, bool underManager);
// The window's drawing area on the display as the X server has it (x, y, w, h).
bool x11WindowArea(SDL_Window* window, SDL_Rect* area);
// True when the window is an X11 one.
bool x11Window(SDL_Window* window);

}  // namespace mirage
