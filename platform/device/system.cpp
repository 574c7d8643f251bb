// The system operations of platform.h: the shared start-up and shutdown around the device
// backend that libInit picks (the script device when a caller has switched it on, else the
// real window: SDL's on the desktop, the page's canvas in the web build).
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/asset_folders.h"
#include "platform/core/heap.h"
#include "platform/core/log.h"
#include "platform/core/platform_options.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/device/device.h"
#include "platform/device/input_record.h"
#include "platform/device/platform_state.h"
#include "platform/device/resolution.h"
#ifndef __EMSCRIPTEN__
#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>
#endif
#include "platform/gfx/gfx.h"
#include "platform/platform.h"
#include "platform/sound/sound_output.h"

namespace {

mirage::SystemState& sys() {
  return mirage::platformState().system;
}

// The back buffer's size for the drawable's size now, by the resolution rule. The script device
// draws at the size its caller chose, whatever the rule.
void updateDrawSize(const mirage::DeviceBackend& device) {
  if (device.drawsNothing || !device.drawableSize) return;
  int width = mirage::kBackBufferWidth, height = mirage::kBackBufferHeight;
  device.drawableSize(&width, &height);
  mirage::Resolution rule = mirage::resolutionRule();
  if (&device == &mirage::scriptDevice()) rule.kind = mirage::Resolution::Kind::Native;
  std::string& why = sys().drawSizeWhy;
  const mirage::DrawSize size = mirage::drawSizeFor(rule, width, height, sys().softwareRenderer);
  mirage::gfxSetTargetsMultisampled(size.multisampled);
  if (!mirage::gfxSetDrawSize(size.width, size.height)) {
    if (why != "refused")
      mirage::logLine("drawing at %dx%d is refused by the GL; drawing at 640x480", size.width,
                      size.height);
    why = "refused";
    mirage::gfxSetDrawSize(mirage::kBackBufferWidth, mirage::kBackBufferHeight);
    return;
  }
  // Once at the start and when the reason changes (not at every step of a window's resize).
  if (size.why != why)
    mirage::logLine("drawing at %dx%d: %s", size.width, size.height, size.why.c_str());
  why = size.why;
}

void countStep() {
  mirage::RateLine& rate = sys().rate;
  ++rate.steps;
  const bool held = sys().device->keys()[KeyF3];
  if (held && !rate.keyHeld) {
    rate.shown = !rate.shown;
    rate.secondStart = std::chrono::steady_clock::now();
    rate.steps = rate.pictures = 0;
    std::snprintf(rate.text, sizeof rate.text, "steps/s --  pictures/s --");
  }
  rate.keyHeld = held;
}

void countPicture() {
  mirage::RateLine& rate = sys().rate;
  if (!rate.shown) return;
  // A step left undrawn to catch up with the clock shows no picture.
  if (!mirage::gfxFrameUndrawn()) ++rate.pictures;
  const auto now = std::chrono::steady_clock::now();
  const auto elapsed = now - rate.secondStart;
  if (elapsed < std::chrono::seconds(1)) return;
  // A second that took much longer than a second held a pause: it says nothing of the pace.
  if (elapsed < std::chrono::milliseconds(1500))
    std::snprintf(rate.text, sizeof rate.text, "steps/s %d  pictures/s %d", rate.steps,
                  rate.pictures);
  rate.secondStart = now;
  rate.steps = rate.pictures = 0;
}

// The folder of the running executable, where the game's files may lie too; a web page's file
// system has its working folder only.
std::string executableFolder() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  std::string folder;
  if (char* base = SDL_GetBasePath()) {
    folder = base;
    SDL_free(base);
  }
  return folder;
#endif
}

}  // namespace

int setWindowed(int windowed) {
  // The mode the window opens in; once it is open, F11 and Alt+Enter switch it.
  if (sys().device || (windowed != 0 && windowed != 1)) return -1;
#ifdef __EMSCRIPTEN__
  // A web page shows the game in its canvas; the browser alone may make a page full screen.
  return windowed == 1 ? 0 : -1;
#else
  mirage::platformOptions().window.fullscreen = windowed == 0;
  return 0;
#endif
}

int libInit() {
  if (sys().device) return 0;
  // Whatever the platform held before (a run ended, parts used without one) goes: this run
  // starts from a fresh record, and reports afresh.
  mirage::platformStateBegin();
  mirage::lastRun() = {};
  mirage::assetFoldersStart(executableFolder());
  // The installed game keeps its log with the player's state, not in whatever folder it was
  // started from; a build or a folder of assets keeps it beside them.
  const bool onWindow = !mirage::scriptDeviceEnabled();
  if (onWindow && mirage::assetsFromInstalledPrefix())
    mirage::logOpenInStateFolder();
  else
    mirage::logOpen();
  // The player's settings belong to the window; tests and tools on the script device start
  // from the defaults whatever the machine's player has chosen.
  if (onWindow)
    mirage::settingsLoad();
  else
    mirage::settingsClear();
  mirage::bindKeysFromSettings();
  // The size drawn at: --resolution, else the settings' (the page's address may still choose
  // its own as the canvas opens).
  mirage::resolutionStart();
#ifdef __EMSCRIPTEN__
  const mirage::DeviceBackend& window = mirage::webDevice();
#else
  const mirage::DeviceBackend& window = mirage::sdlDevice();
#endif
  const mirage::DeviceBackend& device =
      mirage::scriptDeviceEnabled() ? mirage::scriptDevice() : window;
  mirage::logLine("mirage: start (%s device)", device.name);
  if (!device.open()) {
    mirage::logLine("mirage: start failed");
    mirage::recorderFinish();
    mirage::logClose();
    mirage::platformStateEnd();
    return -1;
  }
  if (device.drawsNothing) {
    mirage::logLine("mirage: no drawing on this device");
  } else if (!mirage::gfxInit(mirage::kBackBufferWidth, mirage::kBackBufferHeight)) {
    mirage::logLine("mirage: the renderer cannot start; start failed");
    mirage::gfxShutdown();
    device.close();
    mirage::recorderFinish();
    mirage::logClose();
    mirage::platformStateEnd();
    return -1;
  }
  sys().softwareRenderer =
      !device.drawsNothing && mirage::softwareRenderer(mirage::gfxRenderer());
  updateDrawSize(device);
  mirage::randomSeedAtStart();
  mirage::recorderStart(mirage::randomStartSeed());
  sys().device = &device;
  // The script device's sound goes to a file when one was asked for; a window's to the machine's
  // audio device, or nowhere (silent, one Log.txt line) when it has none.
  mirage::soundStart(mirage::scriptDeviceEnabled());
  // From here on a frame's freed memory stays for the next frame (see heap.h).
  mirage::heapKeepFreedMemory(&mirage::platformState().heap);
  return 0;
}

int libEnd() {
  const mirage::DeviceBackend* device = sys().device;
  if (!device) return 0;
  // GL objects go while the context still exists, then the CPU-side data they were made from.
  mirage::soundStop();
  mirage::gfxShutdown();
  device->close();
  mirage::recorderFinish();
  mirage::logLine("mirage: shutdown");
  // Everything else the run held goes with it (the models, the images, the sounds: CPU side
  // only now; Log.txt's file last); the next libInit starts afresh.
  mirage::platformStateEnd();
  return 0;
}

int pumpMessages() {
  mirage::SystemState& s = sys();
  if (!s.device) return -1;
  if (!s.closed) {
    s.closed = s.device->pump();
    if (!s.closed) countStep();
    // The frame that starts now, as the game will read it.
    if (!s.closed && mirage::recorderActive()) {
      const mirage::KeyState& keys = s.device->keys();
      mirage::recorderFrame(mirage::FrameInput{
          mirage::keyboardMask(keys) | s.device->padBits(1), keys[KeyLeftShift],
          keys[KeyEscape], s.device->cameraTurn()});
    }
  }
  return s.closed ? -1 : 0;
}

int recordInput(const char* file) {
  std::string error;
  if (sys().device || !file || !mirage::recorderOpen(file, &error)) {
    if (!error.empty()) std::fprintf(stderr, "mirage: %s\n", error.c_str());
    return -1;
  }
  return 0;
}

int recordInputFailed() {
  return mirage::recorderFailed() ? 1 : 0;
}

int keyDown(int scanCode) {
  const mirage::DeviceBackend* device = sys().device;
  if (!device || scanCode < 0 || scanCode > 0xFF) return 0;
  return device->keys()[scanCode] ? 1 : 0;
}

int readPad(int which) {
  const mirage::DeviceBackend* device = sys().device;
  if (!device) return 0;
  uint32_t mask = 0;
  if (which & PadSelectKeyboard) mask |= mirage::keyboardMask(device->keys());
  const int pad = which & 0xFFF;
  if (pad > 0) mask |= device->padBits(pad);
  return static_cast<int>(mask);
}

int readCameraTurn() {
  const mirage::DeviceBackend* device = sys().device;
  if (!device) return 0;
  return static_cast<int>(device->cameraTurn());
}

int present() {
  mirage::SystemState& s = sys();
  if (!s.device) return -1;
  countPicture();
  if (s.rate.shown && !mirage::gfxFrameUndrawn()) mirage::gfxDrawCornerLine(s.rate.text);
  s.device->present();
  // The next step is drawn at the size the window has now (resized, full screen, moved).
  updateDrawSize(*s.device);
  mirage::heapFrameShown(&mirage::platformState().heap);
  return 0;
}

int setResolution(const char* rule) {
  mirage::Resolution r;
  if (sys().device || !rule || !mirage::parseResolution(rule, &r)) return -1;
  mirage::platformOptions().resolution = r;
  return 0;
}
