// A browser gamepad (the Gamepad API's buttons and axes) as the readPad mask of a pad, numbered
// and dead-zoned as the desktop reads its pads: a pad with the API's "standard" layout is read
// as SDL reads a game controller (XInput numbering, left stick), any other pad as a joystick
// (its button k-1 is button k, axes 0 and 1).
#pragma once

#include <cstdint>

namespace mirage {

struct GamepadReading {
  bool standard = false;  // the browser maps it to its standard layout
  int axisCount = 0;
  const double* axes = nullptr;  // -1..1, as the Gamepad API gives them
  int buttonCount = 0;
  const bool* buttons = nullptr;  // pressed, by the API's button index
};

uint32_t gamepadBits(const GamepadReading& pad);
// Camera turn bits of the right stick (axes 2 and 3) of a pad in the standard layout; other
// pads, like joysticks on the desktop, have none.
uint32_t gamepadTurnBits(const GamepadReading& pad);
// The standard layout's Start button (the desktop's pause button on a controller).
bool gamepadStartHeld(const GamepadReading& pad);

// An axis of the Gamepad API (-1..1) as SDL's raw axis value (-32768..32767).
int rawAxisFromGamepad(double axis);

}  // namespace mirage
