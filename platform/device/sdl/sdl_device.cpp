// The real device: an SDL window with the GL context, the keyboard, the mouse and the pads,
// and presentation paced to 60 frames a second.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/platform_options.h"
#include "platform/core/settings.h"
#include "platform/device/device.h"
#include "platform/device/gl_window.h"
#include "platform/device/input_map.h"
#include "platform/device/sdl/sdl_scan_codes.h"
#include "platform/device/frame_pacer.h"
#include "platform/device/pause_policy.h"
#include "platform/device/sdl/pads.h"
#include "platform/device/sdl/x11_window.h"
#include "platform/gfx/gfx.h"
#include "platform/image/image.h"
#include "platform/sound/sound_output.h"

namespace mirage {

namespace {

struct SdlState final : DeviceState {
  GlWindow window;
  PadList pads;
  FramePacer pacer;
  FrameKeys keys;  // gathered during each pump
  MouseTurn mouse;
  uint32_t cameraTurn = 0;
  PausePolicy pause;  // the window's focus and the player's pause
  bool closed = false;
  int refreshHz = 0;
  // Without vsync the swap's wait is the renderer's drawing (a software renderer draws the
  // whole picture then): the picture is shown when the next one starts instead, so the steps
  // in between run while it is drawn.
  bool showWhenNextDrawn = false;
  // Where the window was asked to be at open, and how far from it the window manager put it.
  // One that puts its frame where the drawing area was asked for (and tells no frame size)
  // leaves the drawing area a title bar lower: once the window manager has stopped moving the
  // window, the device measures that shift and moves the window back by it, once; what shift
  // is left then is left out of the place kept, so the window comes back where it was. The
  // measure is taken by the clock, in the background wait too: a window manager that gives
  // the focus to the window under the pointer may leave the game waiting from the start.
  int placedX = 0, placedY = 0;
  int placeShiftX = 0, placeShiftY = 0;
  std::chrono::steady_clock::time_point measurePlaceAt{};  // none pending when never set
  bool measurePending = false;
  bool placeCorrected = false;
  // No window manager on the window's X server that does full screen (a bare X server, or an
  // older manager such as twm): nothing puts the window over the display but the device, and
  // only the X server knows the window's real size.
  bool placesItself = false;
  bool underManager = false;  // a manager frames the window (twm), or none does (bare X)
  SDL_Rect windowed{};  // where the window goes back to from full screen there
  // The pictures and steps of each second, shown in the title.
  std::chrono::steady_clock::time_point secondStart{};
  int picturesThisSecond = 0;
  int stepsThisSecond = 0;
};

// How long after the window manager's last move at the start the window's place is measured.
constexpr std::chrono::milliseconds kPlaceSettles{400};

// The window's record while the window device is the open one (nullptr before its open and
// after its close).
SdlState* sdl() {
  return static_cast<SdlState*>(backendState().get());
}

// The size in pixels of the window's drawing area, taken anew at every use. On a bare X server
// from the X server itself where the device places the window: SDL's answer there is the mode
// it asked for, not the window's.
void sdlDrawableSize(int* width, int* height) {
  SdlState* s = sdl();
  if (s->placesItself && x11WindowSize(s->window.window, width, height)) return;
  SDL_GL_GetDrawableSize(s->window.window, width, height);
}

// Reported on stderr as well as in Log.txt: without a window the player sees nothing else.
void refuse(const char* format, const char* detail) {
  char line[512];
  std::snprintf(line, sizeof line, format, detail);
  logLine("%s", line);
  std::fprintf(stderr, "mirage: %s\n", line);
}

// Vsync where it gives 60 Hz on this display, else none and the pacer alone.
void choosePacing(SdlState* s) {
  SDL_DisplayMode mode;
  int refresh = 0;
  if (SDL_GetWindowDisplayMode(s->window.window, &mode) == 0) refresh = mode.refresh_rate;
  if (refresh == s->refreshHz && refresh != 0) return;
  s->refreshHz = refresh;
  int interval = swapIntervalFor(refresh);
  if (interval > 0 && SDL_GL_SetSwapInterval(interval) != 0) {
    logLine("vsync every %d refreshes is not available: %s", interval, SDL_GetError());
    interval = 0;
  }
  if (interval == 0) SDL_GL_SetSwapInterval(0);
  s->showWhenNextDrawn = interval == 0;
  const char* pacing = interval > 0 ? "vsync with the timer as a fallback" : "paced by the timer";
  if (refresh > 0)
    logLine("display at %d Hz: 60 frames a second, %s", refresh, pacing);
  else
    logLine("display rate unknown: 60 frames a second, %s", pacing);
}

int wholeSetting(const char* name, int otherwise) {
  const char* value = settingValue(name);
  return value ? std::atoi(value) : otherwise;
}

// Where no window manager puts the window in full screen, the device does: over the whole
// display in full screen, back at its windowed place out of it. (SDL's full screen there
// changes only SDL's idea of the window: the X window would keep its place and size.)
void placeWithoutWindowManager(SdlState* s, bool full) {
  if (!s->placesItself) return;
  SDL_Window* window = s->window.window;
  SDL_Rect area = s->windowed;
  if (full && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &area) != 0) return;
  if (area.w > 0 && area.h > 0) x11PlaceWindow(window, area, s->underManager);
  // Placed over SDL's back, the window's place as SDL reports it is stale for a while, and no
  // window manager's shift is there to measure: a measure still pending would move the window
  // away from where it was just put.
  if (full) s->measurePending = false;
}

// The window where and as the player left it, from the settings; full screen on the command
// line wins over a window kept.
void placeAsLeft(SdlState* s) {
  SDL_Window* window = s->window.window;
  const int width = wholeSetting("window.width", 0), height = wholeSetting("window.height", 0);
  if (width > 0 && height > 0) SDL_SetWindowSize(window, width, height);
  // The windowed place to come back to from full screen: the one kept, else centred on the
  // display at the game's own size.
  s->windowed.w = width > 0 && height > 0 ? width : kBackBufferWidth;
  s->windowed.h = width > 0 && height > 0 ? height : kBackBufferHeight;
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
    s->windowed.x = bounds.x + (bounds.w - s->windowed.w) / 2;
    s->windowed.y = bounds.y + (bounds.h - s->windowed.h) / 2;
  }
  if (settingValue("window.x") && settingValue("window.y")) {
    s->placedX = wholeSetting("window.x", 0);
    s->placedY = wholeSetting("window.y", 0);
    s->windowed.x = s->placedX;
    s->windowed.y = s->placedY;
    s->measurePending = true;
    s->measurePlaceAt = std::chrono::steady_clock::now() + kPlaceSettles;
    SDL_SetWindowPosition(window, s->placedX, s->placedY);
  }
  bool full = platformOptions().window.fullscreen;
  if (!full && wholeSetting("window.fullscreen", 0) == 1) {
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
      full = true;
    else
      logLine("cannot go full screen as the settings ask: %s", SDL_GetError());
  }
  if (full) placeWithoutWindowManager(s, true);
}

// The window's place and size (while not full screen) kept for the next start.
void keepPlace(const SdlState* s) {
  SDL_Window* window = s->window.window;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window, &x, &y);
  x -= s->placeShiftX;
  y -= s->placeShiftY;
  SDL_GetWindowSize(window, &width, &height);
  settingStore("window.x", std::to_string(x));
  settingStore("window.y", std::to_string(y));
  settingStore("window.width", std::to_string(width));
  settingStore("window.height", std::to_string(height));
}

// The game's icon on the window (its title bar, the task bar, the window switcher), from the
// bitmap the asset generator draws; without the file the window keeps the system's own.
void showIcon(SDL_Window* window) {
  const std::shared_ptr<Image> icon = decodeAsset("Icon.tga");
  if (!icon) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->rgba.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    logLine("Icon.tga: the window cannot show it as its icon: %s", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, surface);  // SDL keeps a copy
  SDL_FreeSurface(surface);
}

bool sdlOpen() {
  // Pads are read whether or not SDL thinks the window has the focus (some window managers
  // never give it); the game itself stands still in the background.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const bool withPads = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
  if (!withPads) {
    logLine("pads are not available: %s", SDL_GetError());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      refuse("cannot open a window: %s (is there a display? DISPLAY or WAYLAND_DISPLAY)",
             SDL_GetError());
      return false;
    }
  }
  // SDL falls back to drivers that show nothing when there is no display; a game nobody can
  // see would run on forever.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!platformOptions().window.allowHeadless && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    refuse("no display to open the window on (SDL's video driver would be '%s'); set DISPLAY "
           "or WAYLAND_DISPLAY",
           driver);
    SDL_Quit();
    return false;
  }
  auto state = std::make_unique<SdlState>();
  SdlState* s = state.get();
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (platformOptions().window.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!glWindowOpen(&s->window, flags)) {
    std::fprintf(stderr, "mirage: cannot open the window (see Log.txt)\n");
    SDL_Quit();
    return false;
  }
  SDL_SetWindowMinimumSize(s->window.window, kBackBufferWidth / 2, kBackBufferHeight / 2);
  showIcon(s->window.window);
  if (x11Window(s->window.window)) {
    s->underManager = x11HasWindowManager(s->window.window);
    s->placesItself = !(s->underManager && x11ManagerDoesFullScreen(s->window.window));
    if (!s->underManager)
      logLine("no window manager on this X server: the game places its window itself");
    else if (s->placesItself)
      logLine("the window manager does not announce full screen (an older one): the game places "
              "its window itself in full screen");
  }
  placeAsLeft(s);
  // Keys are read as keys; no text entry (and no input-method window) is wanted.
  SDL_StopTextInput();
  choosePacing(s);
  s->secondStart = std::chrono::steady_clock::now();
  backendState() = std::move(state);
  return true;
}

void sdlClose() {
  SdlState* s = sdl();
  if (!s) return;
  keepPlace(s);
  settingsSave();
  s->pads.closeAll();
  glWindowClose(&s->window);
  backendState().reset();
  SDL_Quit();
}

void toggleFullscreen(SdlState* s) {
  const bool full = (SDL_GetWindowFlags(s->window.window) & SDL_WINDOW_FULLSCREEN) != 0;
  // Leaving the window for full screen, its place is kept to come back to.
  if (!full) {
    keepPlace(s);
    SDL_GetWindowPosition(s->window.window, &s->windowed.x, &s->windowed.y);
    SDL_GetWindowSize(s->window.window, &s->windowed.w, &s->windowed.h);
  }
  if (SDL_SetWindowFullscreen(s->window.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    logLine("cannot switch full screen: %s", SDL_GetError());
    return;
  }
  placeWithoutWindowManager(s, !full);
  settingStore("window.fullscreen", full ? "0" : "1");
  settingsSave();
}

// A press the pause answers to; the title follows what it answered.
bool pausePress(SdlState* s, PauseKey key) {
  const PauseAnswer answer = pausePressed(&s->pause, key);
  if (answer.changed) SDL_SetWindowTitle(s->window.window, pauseTitle(&s->pause));
  return answer.toGame;
}

void keyEvent(SdlState* s, const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  if (down && !key.repeat) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code == SDL_SCANCODE_F11 ||
        (code == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT) != 0)) {
      toggleFullscreen(s);
      return;
    }
    if (code == SDL_SCANCODE_P && !pausePress(s, PauseKey::P)) return;
    if (code == SDL_SCANCODE_M) {
      soundToggleMute();
      return;
    }
    if (code == SDL_SCANCODE_ESCAPE && !pausePress(s, PauseKey::Escape)) return;
  }
  s->keys.key(boundKey(scanCodeFromSdl(key.keysym.scancode)), down);
}

void handle(SdlState* s, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      s->closed = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) s->closed = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        if (pauseFocus(&s->pause, e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
          s->keys.releaseAll();
          s->mouse = MouseTurn{};
        }
        // The last second's frame rate is no longer true.
        SDL_SetWindowTitle(s->window.window, pauseTitle(&s->pause));
      }
      if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) choosePacing(s);
      // The window manager is still placing the window: measure once it is done.
      if (e.window.event == SDL_WINDOWEVENT_MOVED && s->measurePending)
        s->measurePlaceAt = std::chrono::steady_clock::now() + kPlaceSettles;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      keyEvent(s, e.key);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.state & SDL_BUTTON_RMASK) {
        s->mouse.dx += e.motion.xrel;
        s->mouse.dy += e.motion.yrel;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) pausePress(s, PauseKey::Start);
      break;
    case SDL_JOYDEVICEADDED:
      s->pads.added(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      s->pads.removed(e.jdevice.which);
      break;
    default:
      break;
  }
}

// The window's place measured once the window manager has done with it (see SdlState).
void measurePlace(SdlState* s) {
  if (!s->measurePending || std::chrono::steady_clock::now() < s->measurePlaceAt) return;
  s->measurePending = false;
  if ((SDL_GetWindowFlags(s->window.window) & SDL_WINDOW_FULLSCREEN) != 0) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(s->window.window, &x, &y);
  s->placeShiftX = x - s->placedX;
  s->placeShiftY = y - s->placedY;
  const bool asked = s->placeShiftX == 0 && s->placeShiftY == 0;
  if (asked || s->placeCorrected) {
    if (asked)
      logLine("window at %d, %d, where it was left", x, y);
    else
      logLine("window at %d, %d: the window manager keeps it %d, %d from where it was left", x,
              y, s->placeShiftX, s->placeShiftY);
    return;
  }
  s->placeCorrected = true;
  logLine("the window manager put the window %d, %d from the place asked; moved back by it",
          s->placeShiftX, s->placeShiftY);
  SDL_SetWindowPosition(s->window.window, s->placedX - s->placeShiftX,
                        s->placedY - s->placeShiftY);
  s->measurePending = true;
  s->measurePlaceAt = std::chrono::steady_clock::now() + kPlaceSettles;
}

// How long the background wait may sleep before the place is to be measured (-1: no limit).
int millisecondsToMeasure(const SdlState* s) {
  if (!s->measurePending) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      s->measurePlaceAt - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0;
}

void showNotice(SdlState* s) {
  const char* notice = pauseNotice(&s->pause, false);
  if (s->closed || !notice) return;
  int width = 0, height = 0;
  sdlDrawableSize(&width, &height);
  // The back buffer holds the last picture drawn, whether or not the step before the wait was.
  const bool undrawn = gfxFrameUndrawn();
  gfxSetFrameUndrawn(false);
  gfxShowNotice(width, height, notice);
  gfxSetFrameUndrawn(undrawn);
  SDL_GL_SwapWindow(s->window.window);
}

// The game goes on after standing still: the pacer's beat and the frame rate's second start
// now, and the first step's picture is shown.
void goOnFromNow(SdlState* s) {
  s->pacer.restartBeat();
  gfxSetFrameUndrawn(false);
  s->secondStart = std::chrono::steady_clock::now();
  s->picturesThisSecond = 0;
  s->stepsThisSecond = 0;
}

bool sdlPump() {
  SdlState* s = sdl();
  // What the last frame saw pressed and already released is released now.
  s->keys.nextFrame();
  SDL_Event e;
  // Peeping instead of polling takes every waiting event: SDL_PollEvent stops early at the
  // marker SDL leaves in the queue after a wait, which would hold a close back by a frame.
  SDL_PumpEvents();
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(s, e);
  measurePlace(s);
  // In the background or paused the game stands still: wait here until it may go on, with
  // the last picture dimmed and the reason on it, drawn again whenever the window changes.
  if (!s->closed && pauseStandsStill(&s->pause)) {
    showNotice(s);
    while (!s->closed && pauseStandsStill(&s->pause)) {
      const int limit = millisecondsToMeasure(s);
      const bool got = limit < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, limit) != 0;
      measurePlace(s);
      if (!got) continue;
      handle(s, e);
      if (e.type == SDL_WINDOWEVENT || e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN)
        showNotice(s);
    }
    goOnFromNow(s);
  }
  s->cameraTurn = s->mouse.take() | s->pads.cameraTurnBits(1);
  return s->closed;
}

const KeyState& sdlKeys() {
  return sdl()->keys.seen;
}

uint32_t sdlPadBits(int pad) {
  return sdl()->pads.bits(pad);
}

uint32_t sdlCameraTurn() {
  return sdl()->cameraTurn;
}

void showFrameRate(SdlState* s, bool drawn) {
  ++s->stepsThisSecond;
  if (drawn) ++s->picturesThisSecond;
  const auto now = std::chrono::steady_clock::now();
  if (now - s->secondStart < std::chrono::seconds(1)) return;
  char title[64];
  std::snprintf(title, sizeof title, "mirage - %d fps, %d steps/s", s->picturesThisSecond,
                s->stepsThisSecond);
  SDL_SetWindowTitle(s->window.window, title);
  s->secondStart = now;
  s->picturesThisSecond = 0;
  s->stepsThisSecond = 0;
}

void swapWaitingPicture() {
  if (SdlState* s = sdl()) SDL_GL_SwapWindow(s->window.window);
}

void sdlPresent() {
  SdlState* s = sdl();
  // A step left undrawn to catch up with the clock has nothing to show: no swap.
  const bool drawn = !gfxFrameUndrawn();
  FramePacer::Clock::duration swapTook{};
  if (drawn) {
    int width = 0, height = 0;
    sdlDrawableSize(&width, &height);
    gfxShowBackBuffer(width, height);
    if (s->showWhenNextDrawn) {
      gfxShowBeforeNextDrawing(swapWaitingPicture);
    } else {
      const auto before = FramePacer::Clock::now();
      SDL_GL_SwapWindow(s->window.window);
      swapTook = FramePacer::Clock::now() - before;
    }
  }
  gfxSetFrameUndrawn(!s->pacer.afterStep(drawn, swapTook));
  showFrameRate(s, drawn);
}


}  // namespace

const DeviceBackend& sdlDevice() {
  static const DeviceBackend device{"window",   sdlOpen,    sdlClose,      sdlPump,
                                    sdlKeys,    sdlPadBits, sdlCameraTurn, sdlPresent,
                                    false,      sdlDrawableSize};
  return device;
}

}  // namespace mirage
