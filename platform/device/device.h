// The device backends behind the system operations of platform.h. Each backend (sdl/: a real
// window with keyboard and pads; script/: no visible window, input fed by a caller) fills in
// the same small set of functions (web/: the browser's canvas, keyboard and gamepads, in the
// web build instead of sdl/); system.cpp picks one at libInit and does the shared work
// around it (Log.txt, random seed, renderer start and shutdown, release of every handle).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/device/input_map.h"

namespace mirage {

// The game's back buffer, whatever shows it.
constexpr int kBackBufferWidth = 640;
constexpr int kBackBufferHeight = 480;

// The open backend's own record (its window or canvas, its keys, its pacer ...). Each backend
// derives its record from this in its own file, so no other file sees SDL's or the page's types;
// the platform's state holds it (PlatformState::backend), so it goes with the run even when a
// failed start or a test leaves the device unclosed.
struct DeviceState {
  virtual ~DeviceState() = default;
};
// The slot for it in the platform's state: filled by the backend's open, emptied by its close.
std::unique_ptr<DeviceState>& backendState();

struct DeviceBackend {
  const char* name;
  // Opens SDL, the window and the GL context. False (with a Log.txt line) on failure, with
  // everything it opened closed again.
  bool (*open)();
  // Closes the window and SDL.
  void (*close)();
  // Handles waiting events; true once the window has been closed.
  bool (*pump)();
  // Every key by DirectInput scan code, as of the last pump.
  const KeyState& (*keys)();
  // readPad mask of pad `pad` (counted from 1; 0 = none) without the keyboard.
  uint32_t (*padBits)(int pad);
  // Direction bits of this frame's camera turn (right stick, mouse), as of the last pump.
  uint32_t (*cameraTurn)();
  // Shows the back buffer.
  void (*present)();
  // A device without a GL context (the web build's tools under node): the renderer is not
  // started and every drawing operation does nothing.
  bool drawsNothing = false;
  // The size in pixels of what shows the picture (the window's drawable, the canvas in device
  // pixels, the script device's chosen size), taken anew after every present.
  void (*drawableSize)(int* width, int* height) = nullptr;
};

const DeviceBackend& sdlDevice();
const DeviceBackend& webDevice();
const DeviceBackend& scriptDevice();
// True when the caller has switched the script device on (tests and tools).
bool scriptDeviceEnabled();

}  // namespace mirage
