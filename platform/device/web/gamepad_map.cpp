#include "platform/device/web/gamepad_map.h"

#include <cmath>
#include <iterator>

#include "platform/device/input_map.h"

namespace mirage {

namespace {

// The standard layout's button index of XInput's button k + 1 (A, B, X, Y, left and right
// shoulder, Back, Start, left and right stick press), as SDL numbers a game controller.
constexpr int kStandardButtons[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11};
constexpr int kStandardStart = 9;

bool held(const GamepadReading& pad, int index) {
  return index >= 0 && index < pad.buttonCount && pad.buttons[index];
}

int stickOf(const GamepadReading& pad, int axis) {
  return axis < pad.axisCount ? stickAxis(rawAxisFromGamepad(pad.axes[axis])) : 0;
}

}  // namespace

int rawAxisFromGamepad(double axis) {
  if (!(axis == axis)) return 0;  // NaN
  const double scaled = std::nearbyint(axis * 32767.0);
  if (scaled > 32767.0) return 32767;
  if (scaled < -32768.0) return -32768;
  return static_cast<int>(scaled);
}

uint32_t gamepadBits(const GamepadReading& pad) {
  uint32_t buttons = 0;
  if (pad.standard) {
    for (size_t i = 0; i < std::size(kStandardButtons); ++i)
      if (held(pad, kStandardButtons[i])) buttons |= 1u << i;
  } else {
    for (int k = 0; k < pad.buttonCount && k < kPadButtons; ++k)
      if (held(pad, k)) buttons |= 1u << k;
  }
  // A single axis is no stick.
  if (pad.axisCount < 2) return padMask(0, 0, buttons);
  return padMask(stickOf(pad, 0), stickOf(pad, 1), buttons);
}

uint32_t gamepadTurnBits(const GamepadReading& pad) {
  if (!pad.standard) return 0;
  return stickTurnBits(stickOf(pad, 2), stickOf(pad, 3));
}

bool gamepadStartHeld(const GamepadReading& pad) {
  return pad.standard && held(pad, kStandardStart);
}

}  // namespace mirage
