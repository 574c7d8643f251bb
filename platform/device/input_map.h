// The default input mapping: keyboard keys (by DirectInput scan code) and pad inputs to the
// bits of the readPad mask. Pure functions, shared by every device backend.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace mirage {

// State of every key by DirectInput scan code (0x00..0xFF), true while held.
using KeyState = std::array<bool, 256>;

// The player's key bindings, a member of the platform's state (device/platform_state.h): the
// key each scan code acts as, once the bindings are set.
struct KeyBindings {
  std::array<uint8_t, 256> actsAs{};
  bool ready = false;
};
KeyBindings& keyBindings();

// A bound key acts as the key of the action it is bound to (the
// Up arrow for "up", Z for "jump", left Shift for "camera" ...); every other key acts as
// itself. The window's devices pass each key through boundKey.
void bindKey(int scanCode, int actsAs);
void clearKeyBindings();
int boundKey(int scanCode);
// Binds the keys the settings name (key.up, key.down, key.left, key.right, key.jump,
// key.camera), after clearing the bindings before.
void bindKeysFromSettings();

// The keys as each frame sees them: held, or pressed and released since the frame before (a
// tap between two frames is seen held for one frame). Key events come in through key();
// nextFrame() starts the next frame's gathering.
struct FrameKeys {
  KeyState held{};        // down now
  KeyState seen{};        // what the frame reads
  KeyState pressedNow{};  // pressed since the last nextFrame()
  void key(int scanCode, bool down);
  void nextFrame();
  // Every key up (the window or page lost the keyboard: their key-ups never come).
  void releaseAll();
};

// Mask bits of the held keys: arrows and keypad 8/4/6/2, Z X C A S D Q W, Escape, Space;
// W A S D also set the bits of the arrows, Space the bit of Z.
uint32_t keyboardMask(const KeyState& keys);

// Stick axis raw value (-32768..32767) scaled to -1000..1000, reading 0 inside the dead zone
// of 35 % of full travel; outside it the rest of the travel is spread over 1..1000 again.
int stickAxis(int raw);
constexpr int kStickDeadZone = 350;

// Mask of a pad from its scaled stick axes and its buttons (bit k-1 set = button k held,
// k = 1..24): X < 0 left, X > 0 right, Y < 0 up, Y > 0 down, button k -> PadButtonBit(k).
uint32_t padMask(int stickX, int stickY, uint32_t buttons);
constexpr int kPadButtons = 24;

// Camera turn bits of the right stick from its scaled axes, as the left stick's direction bits.
uint32_t stickTurnBits(int stickX, int stickY);

// The mouse dragged with its right button: motion is gathered in pixels, and each frame takes
// one camera step per axis for each kMousePixelsPerStep gathered (the direction bits,
// PadRight, PadLeft, PadDown, PadUp). A fast flick is remembered for at most kMouseBacklogSteps
// steps, so the camera does not go on turning long after the hand has stopped.
constexpr int kMousePixelsPerStep = 6;
constexpr int kMouseBacklogSteps = 4;
struct MouseTurn {
  int dx = 0, dy = 0;
  uint32_t take();
};

}  // namespace mirage
