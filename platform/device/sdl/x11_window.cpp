/*
 * Goes past SDL to Xlib to read and set the window's real place and size, and to find out whether
 * a window manager runs. Each query first gets the display and window handles through x11Info,
 * which also turns away windows of other video drivers at run time. Placing a window is a loop
 * with the manager: ask, wait for the area to settle, measure the error, ask once more. Builds
 * whose SDL has no X11 driver get stubs with the same signatures.
 */
#include "platform/device/sdl/x11_window.h"

#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace mirage {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// SDL reads the version field to learn which layout of the struct the caller has, so it is set
// before the query. The subsystem is looked at only once the query has succeeded; a null window
// gives false.
bool x11Info(SDL_Window* window, SDL_SysWMinfo* info) {
  SDL_VERSION(&info->version);
  return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool x11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  return x11Info(window, &info);
}

bool x11WindowSize(SDL_Window* window, int* width, int* height) {
  SDL_SysWMinfo info;
  if (!x11Info(window, &info)) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

bool x11HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11Info(window, &info)) return false;
  // Every client's event mask on the root window, together: only a manager may hold the
  // redirect of its children's moves and sizes (a second client asking for it is refused).
  XWindowAttributes root;
  Display* display = info.info.x11.display;
  if (!XGetWindowAttributes(display, DefaultRootWindow(display), &root)) return false;
  return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool x11ManagerDoesFullScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11Info(window, &info)) return false;
  Display* display = info.info.x11.display;
  // True asks only for an atom that exists already: None means no client on this server has ever
  // named it.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &after, &data);
  // A property that is not set still returns Success, with type None and no items, so the status
  // alone proves nothing.
  const bool present = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return present;
}

namespace {

// The attributes give x and y relative to the parent, which under a manager may be its frame, so
// the window's own corner is translated to the root instead. `area` is written only when both
// calls succeed.
bool areaOf(Display* display, Window window, SDL_Rect* area) {
  XWindowAttributes a;
  Window child = 0;
  int x = 0, y = 0;
  if (!XGetWindowAttributes(display, window, &a) ||
      !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return false;
  *area = SDL_Rect{x, y, a.width, a.height};
  return true;
}

bool sameArea(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Waits (at most half a second) until the window manager has done what it does with a move:
// the drawing area at the size asked and the same for two looks in a row.
SDL_Rect settledArea(Display* display, Window window, const SDL_Rect& asked) {
  // No real area has a negative size, so the first look never matches and at least two are taken.
  SDL_Rect last{-1, -1, -1, -1}, now{};
  for (int look = 0; look < 50; ++look) {
    // Waits for the server, not for the manager, which acts in its own time; False keeps the
    // queued events for SDL.
    XSync(display, False);
    if (!areaOf(display, window, &now)) break;
    // Only the size is held against what was asked: the position may be off by the frame, and the
    // caller corrects that.
    if (now.w == asked.w && now.h == asked.h && sameArea(now, last)) break;
    last = now;
    SDL_Delay(10);
  }
  return now;
}

}  // namespace

bool x11WindowArea(SDL_Window* window, SDL_Rect* area) {
  SDL_SysWMinfo info;
  return x11Info(window, &info) && areaOf(info.info.x11.display, info.info.x11.window, area);
}

void x11PlaceWindow(SDL_Window* window, const SDL_Rect& area, bool underManager) {
  SDL_SysWMinfo info;
  if (!x11Info(window, &info)) return;
  Display* display = info.info.x11.display;
  const Window x11 = info.info.x11.window;
  XMoveResizeWindow(display, x11, area.x, area.y, static_cast<unsigned>(area.w),
                    static_cast<unsigned>(area.h));
  XSync(display, False);
  if (!underManager) return;
  const SDL_Rect got = settledArea(display, x11, area);
  if (got.x == area.x && got.y == area.y) return;
  // Asked for (0, 0) and landed at (4, 24), the window is sent to (-4, -24), so the same frame
  // offset brings it to (0, 0).
  XMoveWindow(display, x11, area.x - (got.x - area.x), area.y - (got.y - area.y));
  settledArea(display, x11, area);
}

#else

// These leave their output arguments untouched, so a caller has to look at the result first.
bool x11Window(SDL_Window*) { return false; }
bool x11WindowSize(SDL_Window*, int*, int*) { return false; }
bool x11HasWindowManager(SDL_Window*) { return false; }
bool x11ManagerDoesFullScreen(SDL_Window*) { return false; }
void x11PlaceWindow(SDL_Window*, const SDL_Rect&, bool) {}
bool x11WindowArea(SDL_Window*, SDL_Rect*) { return false; }

#endif

}  // namespace mirage
