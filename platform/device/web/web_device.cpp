// The web device: the game in a web page. Its canvas (the page's element "#canvas") carries a
// WebGL 2 context of 640x480, the keyboard is read by the DOM's key codes, the mouse dragged
// with its right button, the pads through the Gamepad API and the page's touch controls
// (Module.mirageTouch) as pad 1; while the page is hidden, the canvas is not focused, the
// WebGL context is lost (Module.mirageContextLost) or the player has paused (P, Start, the
// first Escape: only Escape pressed in that pause reaches the game), pumpMessages waits;
// present hands the frame to the browser and waits for its next animation frame, at most 60
// steps a second whatever the display's rate. The game's blocking loop runs as written: the
// build's ASYNCIFY lets those waits return to the browser and resume where they left.
//
// The page sees its progress through `Module.mirageFrames` (frames shown),
// `Module.mirageFirstFrameMs` (time from navigation to the first frame shown) and
// `Module.mirageWorkMs` (the wasm's own time of each frame, from the end of one wait to the
// start of the next); Log.txt's lines reach `Module.onLogLine` as they are written, a pause
// `Module.onPause(paused, byEscape)`, the game's end `Module.onGameEnded`.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/platform_options.h"
#include "platform/device/device.h"
#include "platform/device/frame_pacer.h"
#include "platform/device/input_map.h"
#include "platform/device/pause_policy.h"
#include "platform/device/resolution.h"
#include "platform/device/web/dom_keys.h"
#include "platform/device/web/gamepad_map.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gl.h"
#include "platform/platform_tools.h"
#include "platform/sound/sound_output.h"

namespace mirage {

namespace {

constexpr const char* kCanvas = "#canvas";

struct WebState final : DeviceState {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  FrameKeys keys;  // gathered while the game waits for the browser
  MouseTurn mouse;
  uint32_t cameraTurn = 0;
  uint32_t touchBits = 0;  // the touch controls' stick and jump, as pad 1's bits
  PausePolicy pause;  // the page's focus and the player's pause (the first Escape pauses)
  bool startHeld = false;  // the pad's Start as of the last look, to see it pressed
  int frames = 0;    // steps presented
  int pictures = 0;  // of them drawn and shown
  FramePacer pacer;
  double frameTimeMs = 0;  // the animation frame the last wait returned at
  // The canvas's drawing buffer: the size the picture is drawn at, which the browser then
  // scales to the canvas's size on the page (1:1 when drawn at the size shown).
  int canvasWidth = kBackBufferWidth;
  int canvasHeight = kBackBufferHeight;
};

// The page's record while the web device is open (made by its open, gone with its close). The
// browser's callbacks reach it only in between: the close takes them off the canvas first.
WebState& web() {
  return *static_cast<WebState*>(backendState().get());
}

// The game runs while the page is shown and its canvas has the keyboard focus, as the desktop
// game runs while its window is the active one.
// While the browser has taken the WebGL context away, nothing can be drawn: the game waits.
EM_JS(int, pageIsActive, (), {
  return !document.hidden && document.activeElement === Module.canvas &&
         !Module.mirageContextLost ? 1 : 0;
});

// Returns to the browser until the page may have become active again: it is shown, the canvas
// focused or a key pressed (P ends a pause), or a tenth of a second has passed (the pad's
// Start is looked at then).
EM_JS(void, waitForPageActive, (), {
  Asyncify.handleSleep(function(wake) {
    var done = false;
    var timer;
    function again() {
      if (done) return;
      done = true;
      clearTimeout(timer);
      document.removeEventListener('visibilitychange', again);
      Module.canvas.removeEventListener('focus', again);
      Module.canvas.removeEventListener('keydown', again);
      wake();
    }
    timer = setTimeout(again, 100);
    document.addEventListener('visibilitychange', again);
    Module.canvas.addEventListener('focus', again);
    Module.canvas.addEventListener('keydown', again);
  });
});

// The browser may take the WebGL context away (to reclaim the GPU) and give it back empty.
// While it is away the game stands still (pageIsActive); once it is back, the pump builds the
// renderer's objects again and the game goes on from the step where it stood. The lost event
// is cancelled, which is how a page asks for the context back.
EM_JS(void, watchContext, (), {
  if (Module.mirageContextWatched) return;
  Module.mirageContextWatched = true;
  Module.canvas.addEventListener('webglcontextlost', function(e) {
    e.preventDefault();
    Module.mirageContextLost = true;
    if (typeof Module.onContextLost === 'function') Module.onContextLost();
  });
  Module.canvas.addEventListener('webglcontextrestored', function() {
    Module.mirageContextRestored = true;
  });
});

// True once, when the lost context has come back.
EM_JS(int, takeContextRestored, (), {
  if (!Module.mirageContextRestored) return 0;
  Module.mirageContextRestored = false;
  return 1;
});

EM_JS(void, tellPageContextRestored, (), {
  Module.mirageContextLost = false;
  if (typeof Module.onContextRestored === 'function') Module.onContextRestored();
});

// A phone or a tablet: the picture is tapped, not clicked.
EM_JS(int, pageIsTouchFirst, (), {
  return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
});

EM_JS(void, tellPagePaused, (bool paused, bool escape), {
  if (typeof Module.onPause === 'function') Module.onPause(!!paused, !!escape);
});

// The page's title while the game stands still, and the game's name once it goes on (the
// frame rate's second starts again then, so the next rate shown leaves the wait out).
EM_JS(void, setPageTitle, (const char* title, bool goesOn), {
  document.title = UTF8ToString(title);
  if (goesOn) Module.mirageSecondStart = undefined;
});

// The page's touch controls (Module.mirageTouch, kept by the page): the stick's axes as the
// Gamepad API gives them, the jump button held or tapped since the last look, and the turning
// drag in CSS pixels since the last look. Tapped and drag are taken by this look.
EM_JS(void, takeTouch, (double* stick, int* jump, int* turn), {
  var t = Module.mirageTouch;
  if (!t) {
    HEAPF64[stick >> 3] = HEAPF64[(stick >> 3) + 1] = 0;
    HEAP32[jump >> 2] = HEAP32[turn >> 2] = HEAP32[(turn >> 2) + 1] = 0;
    return;
  }
  HEAPF64[stick >> 3] = t.stickX;
  HEAPF64[(stick >> 3) + 1] = t.stickY;
  HEAP32[jump >> 2] = t.jumpHeld || t.jumpPressed ? 1 : 0;
  var x = Math.trunc(t.turnX), y = Math.trunc(t.turnY);
  HEAP32[turn >> 2] = x;
  HEAP32[(turn >> 2) + 1] = y;
  t.jumpPressed = false;
  t.turnX -= x;
  t.turnY -= y;
});

// Hands the frame to the browser and returns at the first animation frame whose time is at
// least `untilMs` (up to 2 ms early counts as on time), with that frame's time. After a picture
// the page's figures note the work done since the last return. The pacer's
// clock is the animation frames' own: a display faster than 60 Hz skips some of its frames.
EM_JS(double, waitForAnimationFrame, (double untilMs, int afterPicture), {
  var now = performance.now();
  if (afterPicture && Module.miragePictures === 1) Module.mirageFirstFrameMs = now;
  if (afterPicture && Module.mirageResumedAt !== undefined) {
    var work = Module.mirageWorkMs || (Module.mirageWorkMs = []);
    work.push(now - Module.mirageResumedAt);
    if (work.length > 1000) work.shift();
  }
  return Asyncify.handleSleep(function(wake) {
    function tick(time) {
      if (time < untilMs - 2) {
        requestAnimationFrame(tick);
        return;
      }
      Module.mirageResumedAt = performance.now();
      wake(time);
    }
    requestAnimationFrame(tick);
  });
});

// The canvas's size in device pixels: its size on the page (the page's layout sets it in CSS
// pixels) times the display's device pixels per CSS pixel. 0 x 0 while the canvas is not laid
// out (hidden).
EM_JS(void, canvasDevicePixels, (int* width, int* height), {
  var c = Module.canvas;
  var ratio = window.devicePixelRatio || 1;
  HEAP32[width >> 2] = Math.round(c.clientWidth * ratio);
  HEAP32[height >> 2] = Math.round(c.clientHeight * ratio);
});

// The page's own choice of size, `?resolution=` in its address (the desktop's --resolution);
// the text is written into `out` (at most size - 1 bytes), empty when the address has none.
EM_JS(void, addressResolution, (char* out, int size), {
  var value = new URLSearchParams(location.search).get('resolution') || "";
  stringToUTF8(value, out, size);
});

// Steps and pictures so far; the page's title shows the pictures and steps of each second.
EM_JS(void, countFrame, (int steps, int pictures, double timeMs), {
  Module.mirageFrames = steps;
  Module.miragePictures = pictures;
  if (Module.mirageSecondStart === undefined || timeMs < Module.mirageSecondStart) {
    Module.mirageSecondStart = timeMs;
    Module.mirageSecondCounts = [steps, pictures];
  } else if (timeMs - Module.mirageSecondStart >= 1000) {
    var c = Module.mirageSecondCounts;
    Module.miragePicturesPerSecond = pictures - c[1];
    document.title = 'mirage - ' + (pictures - c[1]) + ' fps, ' + (steps - c[0]) + ' steps/s';
    Module.mirageSecondStart = timeMs;
    Module.mirageSecondCounts = [steps, pictures];
  }
});

// The game's loop has ended (Escape) and it is shutting down: the page says so. (The value
// main returns after the loop's waits reaches no one, so the page learns it here.)
EM_JS(void, tellPageTheGameEnded, (), {
  if (typeof Module.onGameEnded === 'function') Module.onGameEnded();
});

// A press the pause answers to: the page hears of a pause taken or left. Returns whether the
// press goes on to the game.
bool pausePress(PauseKey key) {
  const PauseAnswer answer = pausePressed(&web().pause, key);
  if (answer.changed) tellPagePaused(web().pause.paused, web().pause.pausedByEscape);
  return answer.toGame;
}

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* e, void*) {
  const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
  const int code = scanCodeFromDomCode(e->code);
  if (down && !e->repeat) {
    if (code == 0x19 && !pausePress(PauseKey::P)) return EM_TRUE;
    if (code == 0x32) {  // M
      soundToggleMute();
      return EM_TRUE;
    }
    if (code == 0x01 && !pausePress(PauseKey::Escape)) return EM_TRUE;
  }

  if (code == 0) return EM_FALSE;
  web().keys.key(boundKey(code), down);
  // The page must not scroll or act on the game's own keys (arrows, Space, the letters).
  KeyState one{};
  one[static_cast<size_t>(code)] = true;
  return keyboardMask(one) != 0 || code == 0x2A ? EM_TRUE : EM_FALSE;
}

// The mouse moved with its right button held turns the camera.
EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void*) {
  if (e->buttons & 2) {
    web().mouse.dx += static_cast<int>(e->movementX);
    web().mouse.dy += static_cast<int>(e->movementY);
  }
  return EM_FALSE;
}

EM_BOOL onGamepad(int eventType, const EmscriptenGamepadEvent* e, void*) {
  if (eventType == EMSCRIPTEN_EVENT_GAMEPADCONNECTED)
    logLine("pad connected: %s (%s)", e->id, e->mapping[0] ? "standard layout" : "joystick");
  else
    logLine("pad disconnected");
  return EM_TRUE;
}

const char* glText(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "(unknown)";
}

// `?resolution=` sets the rule the size is drawn by, in the desktop's --resolution forms, over
// the page's kept settings; a value that is none of them is said in the log and the rule stays
// as it was (the settings', else auto).
void takeAddressResolution() {
  char text[64];
  addressResolution(text, sizeof text);
  if (!text[0]) return;
  Resolution rule;
  if (!parseResolution(text, &rule)) {
    logFailure("the page's address asks for resolution=%s, which is not auto, native, WxH or N%%; "
               "left out", text);
    return;
  }
  setResolutionRule(rule);
}

bool webOpen() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  // The picture stays readable between frames (the page's tests look at it).
  attributes.preserveDrawingBuffer = EM_TRUE;
  emscripten_set_canvas_element_size(kCanvas, kBackBufferWidth, kBackBufferHeight);
  takeAddressResolution();
  auto state = std::make_unique<WebState>();
  state->pause.firstEscapePauses = true;
  state->context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (state->context <= 0) {
    logFailure("WebGL 2 is not available in this browser (error %d)",
               static_cast<int>(state->context));
    return false;
  }
  if (emscripten_webgl_make_context_current(state->context) != EMSCRIPTEN_RESULT_SUCCESS) {
    logLine("cannot make the WebGL 2 context current");
    emscripten_webgl_destroy_context(state->context);
    return false;
  }
  // The GL beneath the browser's WebGL (a GPU's, or a software one) tells how costly pixels
  // are, which the size drawn at depends on (gfxRenderer reads it).
  const bool unmasked =
      emscripten_webgl_enable_extension(state->context, "WEBGL_debug_renderer_info") == EM_TRUE;
  constexpr GLenum kUnmaskedRenderer = 0x9246;  // UNMASKED_RENDERER_WEBGL
  logLine("GL renderer: %s (%s); version: %s", glText(unmasked ? kUnmaskedRenderer : GL_RENDERER),
          glText(GL_VENDOR), glText(GL_VERSION));
  backendState() = std::move(state);
  emscripten_set_keydown_callback(kCanvas, nullptr, EM_TRUE, onKey);
  emscripten_set_keyup_callback(kCanvas, nullptr, EM_TRUE, onKey);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, onMouseMove);
  watchContext();
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_NOT_SUPPORTED) {
    logLine("pads are not available: this browser has no Gamepad API");
  } else {
    emscripten_set_gamepadconnected_callback(nullptr, EM_TRUE, onGamepad);
    emscripten_set_gamepaddisconnected_callback(nullptr, EM_TRUE, onGamepad);
  }
  logLine("frame pacing at 60 steps a second on the browser's animation frames");
  return true;
}

void webClose() {
  emscripten_set_keydown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_gamepadconnected_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_gamepaddisconnected_callback(nullptr, EM_TRUE, nullptr);
  if (backendState()) {
    emscripten_webgl_destroy_context(web().context);
    backendState().reset();
  }
  tellPageTheGameEnded();
}

// The n-th connected gamepad in the browser's own order (pad n, as on the desktop); false when
// there is none.
bool readGamepad(int pad, EmscriptenGamepadEvent* e, bool buttons[64], GamepadReading* reading) {
  const int slots = emscripten_get_num_gamepads();
  int seen = 0;
  for (int i = 0; i < slots; ++i) {
    if (emscripten_get_gamepad_status(i, e) != EMSCRIPTEN_RESULT_SUCCESS || !e->connected)
      continue;
    if (++seen != pad) continue;
    for (int b = 0; b < 64; ++b) buttons[b] = e->digitalButton[b] != 0;
    reading->standard = std::string_view(e->mapping) == "standard";
    reading->axisCount = e->numAxes < 64 ? e->numAxes : 64;
    reading->axes = e->axis;
    reading->buttonCount = e->numButtons < 64 ? e->numButtons : 64;
    reading->buttons = buttons;
    return true;
  }
  return false;
}

// Pad 1's Start, pressed since the last look, toggles the pause.
void lookAtStart() {
  emscripten_sample_gamepad_data();
  EmscriptenGamepadEvent e;
  bool buttons[64];
  GamepadReading pad;
  const bool start = readGamepad(1, &e, buttons, &pad) && gamepadStartHeld(pad);
  if (start && !web().startHeld) pausePress(PauseKey::Start);
  web().startHeld = start;
}

// The page's focus as the pause sees it: an unfocused canvas, a hidden page and a lost context
// all make the game stand still and ask for the canvas to be clicked (tapped).
void lookAtFocus() {
  pauseFocus(&web().pause, pageIsActive() != 0);
  // Keys released elsewhere never send their key-up here; and while the context is lost the
  // focused canvas still hears keys, which the game must not find held when it goes on.
  if (!web().pause.focused) {
    web().keys.releaseAll();
    web().mouse = MouseTurn{};
  }
}

bool webPump() {
  // Key, mouse and pad events have already been handled: the browser delivers them while the
  // game waits in present. In the background or paused the game stands still: wait here.
  lookAtStart();
  lookAtFocus();
  const bool stoodStill = pauseStandsStill(&web().pause);
  const char* shown = nullptr;  // the notice in the canvas now
  while (pauseStandsStill(&web().pause)) {
    // The last picture dimmed, with why the game stands still and what goes on; the browser
    // shows it while the game waits. It is the page's only notice of these (the page's own
    // overlay is for what the canvas cannot show: a lost picture, the game ended).
    const char* notice = pauseNotice(&web().pause, pageIsTouchFirst() != 0);
    if (notice != shown) {
      setPageTitle(pauseTitle(&web().pause), false);
      const bool undrawn = gfxFrameUndrawn();
      gfxSetFrameUndrawn(false);
      gfxShowNotice(web().canvasWidth, web().canvasHeight, notice);
      gfxSetFrameUndrawn(undrawn);
      shown = notice;
    }
    if (takeContextRestored()) {
      shown = nullptr;
      emscripten_webgl_make_context_current(web().context);
      if (gfxRestore())
        logLine("the WebGL context was lost and is back; the renderer's objects are built again");
      else
        logFailure("the WebGL context came back, but not every one of the game's GL objects "
                   "could be built again");
      tellPageContextRestored();
      lookAtFocus();
      continue;
    }
    waitForPageActive();
    lookAtStart();
    lookAtFocus();
  }
  // Going on after standing still: the beat and the frame rate's second start from now, and
  // the first step's picture is shown.
  if (stoodStill) {
    web().pacer.restartBeat();
    gfxSetFrameUndrawn(false);
    setPageTitle(pauseTitle(&web().pause), true);
  }
  // The touch stick reads as a pad's stick (its dead zone too), the jump button as button A,
  // and a drag turns the camera as the mouse does.
  double stick[2];
  int jump = 0;
  int turn[2];
  takeTouch(stick, &jump, turn);
  web().touchBits = padMask(stickAxis(rawAxisFromGamepad(stick[0])),
                           stickAxis(rawAxisFromGamepad(stick[1])), jump ? 1u : 0u);
  web().mouse.dx += turn[0];
  web().mouse.dy += turn[1];
  EmscriptenGamepadEvent e;
  bool buttons[64];
  GamepadReading pad;
  web().cameraTurn = web().mouse.take() | (readGamepad(1, &e, buttons, &pad) ? gamepadTurnBits(pad) : 0);
  return false;  // a page is never closed under the game; Escape is its way out
}

const KeyState& webKeys() {
  return web().keys.seen;
}

uint32_t webPadBits(int pad) {
  EmscriptenGamepadEvent e;
  bool buttons[64];
  GamepadReading reading;
  const uint32_t touch = pad == 1 ? web().touchBits : 0;
  return touch | (readGamepad(pad, &e, buttons, &reading) ? gamepadBits(reading) : 0);
}

uint32_t webCameraTurn() {
  return web().cameraTurn;
}

FramePacer::Clock::time_point atMs(double ms) {
  return FramePacer::Clock::time_point(std::chrono::duration_cast<FramePacer::Clock::duration>(
      std::chrono::duration<double, std::milli>(ms)));
}

// The canvas's drawing buffer takes the size the picture was drawn at (only when that changes:
// a new size clears it), and the picture goes into it 1:1.
void showInCanvas() {
  int width = 0, height = 0;
  gfxDrawSize(&width, &height);
  if (width > 0 && height > 0 && (width != web().canvasWidth || height != web().canvasHeight)) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    web().canvasWidth = width;
    web().canvasHeight = height;
  }
  gfxShowBackBuffer(web().canvasWidth, web().canvasHeight);
}

void webPresent() {
  // A step left undrawn to catch up with the clock leaves the last picture in the canvas.
  const bool drawn = !gfxFrameUndrawn();
  ++web().frames;
  if (drawn) ++web().pictures;
  countFrame(web().frames, web().pictures, web().frameTimeMs);
  if (platformOptions().webOnPresent) platformOptions().webOnPresent(web().frames);
  // What this frame saw pressed and already released is released for the next.
  web().keys.nextFrame();
  // The clock is the animation frames' time. A drawn picture goes to the browser first (one
  // animation frame), and the frame it comes back at is when the step ended; undrawn steps take
  // no time on that clock and follow each other at once until they have caught up with it.
  if (drawn) {
    showInCanvas();
    web().frameTimeMs = waitForAnimationFrame(0, 1);
  }
  const FramePacer::Next next = web().pacer.decide(atMs(web().frameTimeMs), drawn, {});
  gfxSetFrameUndrawn(!next.draw);
  const double waitMs = std::chrono::duration<double, std::milli>(next.wait).count();
  if (next.draw && waitMs > 2) web().frameTimeMs = waitForAnimationFrame(web().frameTimeMs + waitMs, 0);
}

// What shows the picture: the canvas on the page, in device pixels (640 x 480 while it is not
// laid out, so that a hidden canvas never shrinks the picture to nothing).
void webDrawableSize(int* width, int* height) {
  int w = 0, h = 0;
  canvasDevicePixels(&w, &h);
  if (w <= 0 || h <= 0) {
    w = kBackBufferWidth;
    h = kBackBufferHeight;
  }
  *width = w;
  *height = h;
}

}  // namespace

void webDeviceOnPresent(void (*hook)(int frame)) {
  platformOptions().webOnPresent = hook;
}

const DeviceBackend& webDevice() {
  static const DeviceBackend device{"web",   webOpen,    webClose,      webPump,
                                    webKeys, webPadBits, webCameraTurn, webPresent,
                                    false,   webDrawableSize};
  return device;
}

}  // namespace mirage
