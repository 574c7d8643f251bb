/*
 * Turns an SDL scancode into a DirectInput scan code by one lookup in a table built at compile
 * time. The table has a slot for each value below SDL_NUM_SCANCODES and never changes, so a call
 * needs no set-up, only a range check. The answer 0 stands both for a slot left unset and for a
 * scancode out of range.
 */
#include "platform/device/sdl/sdl_scan_codes.h"

#include <array>
#include <cstdint>

namespace mirage {

namespace {

// SDL scancode (USB usage) -> DirectInput scan code. Keys with no DirectInput code are left 0.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> makeScanCodeTable() {
  std::array<uint8_t, SDL_NUM_SCANCODES> t{};
  // In alphabetical order, since the loop below takes the index as the distance from
  // SDL_SCANCODE_A: Q is index 16 and gets 0x10.
  const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                               0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                               0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = letters[i];
  // SDL numbers 0 after 9, so the run covers 1 to 9: the 5 key is i = 4 and gets 0x06.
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
  // Shares 0x2B with the backslash key, so a code does not always lead back to one SDL key.
  t[SDL_SCANCODE_NONUSHASH] = 0x2B;
  t[SDL_SCANCODE_SEMICOLON] = 0x27;
  t[SDL_SCANCODE_APOSTROPHE] = 0x28;
  t[SDL_SCANCODE_GRAVE] = 0x29;
  t[SDL_SCANCODE_COMMA] = 0x33;
  t[SDL_SCANCODE_PERIOD] = 0x34;
  t[SDL_SCANCODE_SLASH] = 0x35;
  t[SDL_SCANCODE_CAPSLOCK] = 0x3A;
  // F1 to F10 run from 0x3B to 0x44; F11 leaves the run at 0x57.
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
  // The main Enter's 0x1C plus 0x80, which keeps the two keys apart; right Ctrl (0x9D) stands to
  // left Ctrl (0x1D) the same way.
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

}  // namespace

int scanCodeFromSdl(SDL_Scancode scancode) {
  // Comes before the lookup because std::array's operator[] need not check its index.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kScanCodes[scancode];
}

}  // namespace mirage
