/*
 * Keeps a list of open SDL handles in step with plug and unplug events, and turns one pad's
 * current state into input bits. Adding starts from SDL's device index, removal from the instance
 * id, and reading from the position in the list, counted from 1. Each entry holds exactly one open
 * handle, controller or joystick, and the reading code picks its branch by which one is set.
 */
#include "platform/device/sdl/pads.h"

#include "platform/core/log.h"
#include "platform/device/input_map.h"

namespace mirage {

namespace {

// Game controller buttons in XInput order: index i is pad button i + 1.
constexpr SDL_GameControllerButton kXInputButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

}  // namespace

void PadList::added(int deviceIndex) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (instance < 0) return;
  // SDL counts opens per device, so opening a listed pad again would leave it open after the
  // single close in removed().
  for (const Pad& p : pads_)
    if (p.instance == instance) return;
  Pad pad{instance, nullptr, nullptr};
  if (SDL_IsGameController(deviceIndex)) pad.controller = SDL_GameControllerOpen(deviceIndex);
  // Also reached when a recognised controller fails to open; it is then read as a plain joystick.
  if (!pad.controller) pad.joystick = SDL_JoystickOpen(deviceIndex);
  if (!pad.controller && !pad.joystick) {
    logLine("cannot open pad %d: %s", deviceIndex, SDL_GetError());
    return;
  }
  pads_.push_back(pad);
  const char* name =
      pad.controller ? SDL_GameControllerName(pad.controller) : SDL_JoystickName(pad.joystick);
  logLine("pad connected: %s (%s)", name ? name : "unnamed",
          pad.controller ? "game controller" : "joystick");
}

void PadList::removed(SDL_JoystickID instance) {
  for (size_t i = 0; i < pads_.size(); ++i) {
    if (pads_[i].instance != instance) continue;
    logLine("pad disconnected");
    if (pads_[i].controller) SDL_GameControllerClose(pads_[i].controller);
    if (pads_[i].joystick) SDL_JoystickClose(pads_[i].joystick);
    // Later pads move down: with three pads, removing pad 2 makes pad 3 the new pad 2.
    pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void PadList::closeAll() {
  for (const Pad& p : pads_) {
    if (p.controller) SDL_GameControllerClose(p.controller);
    if (p.joystick) SDL_JoystickClose(p.joystick);
  }
  // Emptied so that the destructor's call after an explicit one closes no handle twice.
  pads_.clear();
}

uint32_t PadList::bits(int pad) const {
  if (pad < 1 || pad > count()) return 0;
  const Pad& p = pads_[static_cast<size_t>(pad - 1)];
  uint32_t buttons = 0;
  int x = 0, y = 0;
  if (p.controller) {
    x = SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTX);
    y = SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTY);
    for (size_t i = 0; i < std::size(kXInputButtons); ++i)
      if (SDL_GameControllerGetButton(p.controller, kXInputButtons[i])) buttons |= 1u << i;
  } else {
    // With fewer than two axes the stick stays centred at 0, 0 and the buttons still count.
    if (SDL_JoystickNumAxes(p.joystick) >= 2) {
      x = SDL_JoystickGetAxis(p.joystick, 0);
      y = SDL_JoystickGetAxis(p.joystick, 1);
    }
    const int n = SDL_JoystickNumButtons(p.joystick);
    // A negative count, SDL's error result, gives no buttons.
    for (int k = 0; k < n && k < kPadButtons; ++k)
      if (SDL_JoystickGetButton(p.joystick, k)) buttons |= 1u << k;
  }
  // SDL reports both kinds of axis from -32768 to 32767, so one conversion serves both.
  return padMask(stickAxis(x), stickAxis(y), buttons);
}

uint32_t PadList::cameraTurnBits(int pad) const {
  if (pad < 1 || pad > count()) return 0;
  const Pad& p = pads_[static_cast<size_t>(pad - 1)];
  if (!p.controller) return 0;
  return stickTurnBits(stickAxis(SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_RIGHTX)),
                       stickAxis(SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_RIGHTY)));
}

}  // namespace mirage
