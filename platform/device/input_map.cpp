#include "platform/device/input_map.h"

#include "platform/core/settings.h"

namespace mirage {

namespace {

// SDL scancode (USB usage) -> DirectInput scan code. Keys with no DirectInput code are left 0.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> makeScanCodeTable() {
  std::array<uint8_t, SDL_NUM_SCANCODES> t{};
  const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                               0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                               0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = letters[i];
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(0x02 + i);
  t[SDL_SCANCODE_0] = 0x0B;
  t[SDL_SCANCODE_RETURN] = 0x1C;
  t[SDL_SCANCODE_ESCAPE] = 0x01;
  t[SDL_SCANCODE_BACKSPACE] = 0x0E;
  t[SDL_SCANCODE_TAB] = 0x0F;
  t[SDL_SCANCODE_SPACE] = 0x39;
  t[SDL_SCANCODE_MINUS] = 0x0C;
  t[SDL_SCANCODE_EQUALS] = 0x0D;
  t[SDL_SCANCODE_LEFTBRACKET] = 0x1A;
  t[SDL_SCANCODE_RIGHTBRACKET] = 0x1B;
  t[SDL_SCANCODE_BACKSLASH] = 0x2B;
  t[SDL_SCANCODE_NONUSHASH] = 0x2B;
  t[SDL_SCANCODE_SEMICOLON] = 0x27;
  t[SDL_SCANCODE_APOSTROPHE] = 0x28;
  t[SDL_SCANCODE_GRAVE] = 0x29;
  t[SDL_SCANCODE_COMMA] = 0x33;
  t[SDL_SCANCODE_PERIOD] = 0x34;
  t[SDL_SCANCODE_SLASH] = 0x35;
  t[SDL_SCANCODE_CAPSLOCK] = 0x3A;
  for (int i = 0; i < 10; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(0x3B + i);
  t[SDL_SCANCODE_F11] = 0x57;
  t[SDL_SCANCODE_F12] = 0x58;
  t[SDL_SCANCODE_F13] = 0x64;
  t[SDL_SCANCODE_F14] = 0x65;
  t[SDL_SCANCODE_F15] = 0x66;
  t[SDL_SCANCODE_PRINTSCREEN] = 0xB7;
  t[SDL_SCANCODE_SCROLLLOCK] = 0x46;
  t[SDL_SCANCODE_PAUSE] = 0xC5;
  t[SDL_SCANCODE_INSERT] = 0xD2;
  t[SDL_SCANCODE_HOME] = 0xC7;
  t[SDL_SCANCODE_PAGEUP] = 0xC9;
  t[SDL_SCANCODE_DELETE] = 0xD3;
  t[SDL_SCANCODE_END] = 0xCF;
  t[SDL_SCANCODE_PAGEDOWN] = 0xD1;
  t[SDL_SCANCODE_RIGHT] = 0xCD;
  t[SDL_SCANCODE_LEFT] = 0xCB;
  t[SDL_SCANCODE_DOWN] = 0xD0;
  t[SDL_SCANCODE_UP] = 0xC8;
  t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x45;
  t[SDL_SCANCODE_KP_DIVIDE] = 0xB5;
  t[SDL_SCANCODE_KP_MULTIPLY] = 0x37;
  t[SDL_SCANCODE_KP_MINUS] = 0x4A;
  t[SDL_SCANCODE_KP_PLUS] = 0x4E;
  t[SDL_SCANCODE_KP_ENTER] = 0x9C;
  t[SDL_SCANCODE_KP_1] = 0x4F;
  t[SDL_SCANCODE_KP_2] = 0x50;
  t[SDL_SCANCODE_KP_3] = 0x51;
  t[SDL_SCANCODE_KP_4] = 0x4B;
  t[SDL_SCANCODE_KP_5] = 0x4C;
  t[SDL_SCANCODE_KP_6] = 0x4D;
  t[SDL_SCANCODE_KP_7] = 0x47;
  t[SDL_SCANCODE_KP_8] = 0x48;
  t[SDL_SCANCODE_KP_9] = 0x49;
  t[SDL_SCANCODE_KP_0] = 0x52;
  t[SDL_SCANCODE_KP_PERIOD] = 0x53;
  t[SDL_SCANCODE_NONUSBACKSLASH] = 0x56;
  t[SDL_SCANCODE_APPLICATION] = 0xDD;
  t[SDL_SCANCODE_KP_EQUALS] = 0x8D;
  t[SDL_SCANCODE_LCTRL] = 0x1D;
  t[SDL_SCANCODE_LSHIFT] = 0x2A;
  t[SDL_SCANCODE_LALT] = 0x38;
  t[SDL_SCANCODE_LGUI] = 0xDB;
  t[SDL_SCANCODE_RCTRL] = 0x9D;
  t[SDL_SCANCODE_RSHIFT] = 0x36;
  t[SDL_SCANCODE_RALT] = 0xB8;
  t[SDL_SCANCODE_RGUI] = 0xDC;
  return t;
}

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kScanCodes = makeScanCodeTable();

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

namespace {

uint8_t gBound[256];
bool gBindingsReady = false;

}  // namespace

void clearKeyBindings() {
  for (int i = 0; i < 256; ++i) gBound[i] = static_cast<uint8_t>(i);
  gBindingsReady = true;
}

void bindKey(int scanCode, int actsAs) {
  if (!gBindingsReady) clearKeyBindings();
  if (scanCode <= 0 || scanCode > 0xFF || actsAs <= 0 || actsAs > 0xFF) return;
  gBound[scanCode] = static_cast<uint8_t>(actsAs);
}

int boundKey(int scanCode) {
  if (!gBindingsReady || scanCode <= 0 || scanCode > 0xFF) return scanCode;
  return gBound[scanCode];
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

int scanCodeFromSdl(SDL_Scancode scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kScanCodes[scancode];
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
