#include "platform/device/input_map.h"

#include "platform/core/settings.h"

namespace mirage {

namespace {

struct KeyBit {
  uint8_t scanCode;
  uint32_t bit;
};

// The keyboard half of the default mapping. Each bit is tested by itself, so opposite keys
// held together set both bits.
// clang-format off
constexpr KeyBit kKeyBits[] = {
    {0xD0, PadDown},           {0x50, PadDown},   // Down arrow, keypad 2
    {0xCB, PadLeft},           {0x4B, PadLeft},   // Left arrow, keypad 4
    {0xCD, PadRight},          {0x4D, PadRight},  // Right arrow, keypad 6
    {0xC8, PadUp},             {0x48, PadUp},     // Up arrow, keypad 8
    {0x2C, PadButtonBit(1)},                      // Z
    {0x2D, PadButtonBit(2)},                      // X
    {0x2E, PadButtonBit(3)},                      // C
    {0x1E, PadButtonBit(4)},   {0x1E, PadLeft},   // A, also as the Left arrow
    {0x1F, PadButtonBit(5)},   {0x1F, PadDown},   // S, also as the Down arrow
    {0x20, PadButtonBit(6)},   {0x20, PadRight},  // D, also as the Right arrow
    {0x10, PadButtonBit(7)},                      // Q
    {0x11, PadButtonBit(8)},   {0x11, PadUp},     // W, also as the Up arrow
    {0x01, PadButtonBit(9)},                      // Escape
    {0x39, PadButtonBit(10)},  {0x39, PadButtonBit(1)},  // Space, also as Z
};
// clang-format on

}  // namespace

void clearKeyBindings() {
  KeyBindings& b = keyBindings();
  for (int i = 0; i < 256; ++i) b.actsAs[i] = static_cast<uint8_t>(i);
  b.ready = true;
}

void bindKey(int scanCode, int actsAs) {
  if (!keyBindings().ready) clearKeyBindings();
  if (scanCode <= 0 || scanCode > 0xFF || actsAs <= 0 || actsAs > 0xFF) return;
  keyBindings().actsAs[scanCode] = static_cast<uint8_t>(actsAs);
}

int boundKey(int scanCode) {
  const KeyBindings& b = keyBindings();
  if (!b.ready || scanCode <= 0 || scanCode > 0xFF) return scanCode;
  return b.actsAs[scanCode];
}

void bindKeysFromSettings() {
  clearKeyBindings();
  struct Action {
    const char* setting;
    int key;
  };
  const Action actions[] = {{"key.up", 0xC8},   {"key.down", 0xD0}, {"key.left", 0xCB},
                            {"key.right", 0xCD}, {"key.jump", 0x2C}, {"key.camera", 0x2A}};
  for (const Action& a : actions)
    if (const char* name = settingValue(a.setting)) bindKey(keyByName(name), a.key);
}

void FrameKeys::key(int scanCode, bool down) {
  if (scanCode <= 0 || scanCode > 0xFF) return;
  const size_t i = static_cast<size_t>(scanCode);
  held[i] = down;
  if (down) {
    seen[i] = true;
    pressedNow[i] = true;
  } else {
    seen[i] = pressedNow[i];
  }
}

void FrameKeys::nextFrame() {
  seen = held;
  pressedNow.fill(false);
}

void FrameKeys::releaseAll() {
  held.fill(false);
  seen.fill(false);
  pressedNow.fill(false);
}

uint32_t keyboardMask(const KeyState& keys) {
  uint32_t mask = 0;
  for (const KeyBit& k : kKeyBits)
    if (keys[k.scanCode]) mask |= k.bit;
  return mask;
}

int stickAxis(int raw) {
  // -32768..32767 onto -1000..1000 (the negative end is one step longer).
  int v = raw >= 0 ? (raw * 1000 + 16383) / 32767 : -((-raw * 1000 + 16384) / 32768);
  if (v > 1000) v = 1000;
  if (v < -1000) v = -1000;
  const int magnitude = v < 0 ? -v : v;
  if (magnitude <= kStickDeadZone) return 0;
  // Spread the travel beyond the dead zone over 1..1000, so leaving it reads as a small push.
  constexpr int kFirst = kStickDeadZone + 1;
  const int outside = 1 + (magnitude - kFirst) * 999 / (1000 - kFirst);
  return v < 0 ? -outside : outside;
}

uint32_t padMask(int stickX, int stickY, uint32_t buttons) {
  uint32_t mask = 0;
  if (stickX < 0) mask |= PadLeft;
  if (stickX > 0) mask |= PadRight;
  if (stickY < 0) mask |= PadUp;
  if (stickY > 0) mask |= PadDown;
  for (int k = 1; k <= kPadButtons; ++k)
    if (buttons & (1u << (k - 1))) mask |= PadButtonBit(k);
  return mask;
}

uint32_t stickTurnBits(int stickX, int stickY) {
  return padMask(stickX, stickY, 0);
}

namespace {

// One step's worth of gathered motion along an axis, kept within the backlog: the bit of its
// direction, with the step taken off; 0 while less than a step is gathered.
uint32_t takeStep(int* gathered, uint32_t positiveBit, uint32_t negativeBit) {
  const int backlog = kMousePixelsPerStep * kMouseBacklogSteps;
  *gathered = *gathered > backlog ? backlog : *gathered < -backlog ? -backlog : *gathered;
  if (*gathered >= kMousePixelsPerStep) {
    *gathered -= kMousePixelsPerStep;
    return positiveBit;
  }
  if (*gathered <= -kMousePixelsPerStep) {
    *gathered += kMousePixelsPerStep;
    return negativeBit;
  }
  return 0;
}

}  // namespace

uint32_t MouseTurn::take() {
  return takeStep(&dx, PadRight, PadLeft) | takeStep(&dy, PadDown, PadUp);
}

}  // namespace mirage
