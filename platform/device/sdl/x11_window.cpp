#include "platform/device/sdl/x11_window.h"

#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace mirage {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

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
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &after, &data);
  const bool present = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return present;
}

void x11PlaceWindow(SDL_Window* window, const SDL_Rect& area) {
  SDL_SysWMinfo info;
  if (!x11Info(window, &info)) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, area.x, area.y,
                    static_cast<unsigned>(area.w), static_cast<unsigned>(area.h));
  XSync(info.info.x11.display, False);
}

#else

bool x11Window(SDL_Window*) { return false; }
bool x11WindowSize(SDL_Window*, int*, int*) { return false; }
bool x11HasWindowManager(SDL_Window*) { return false; }
void x11PlaceWindow(SDL_Window*, const SDL_Rect&) {}

#endif

}  // namespace mirage
