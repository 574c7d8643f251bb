// The documented names of the keys a setting can bind, by DirectInput scan code.
#include <cctype>
#include <string>

#include "platform/core/settings.h"

namespace mirage {

namespace {

// The name points at a string literal, so a pointer handed out from this table stays valid for the
// whole run.
struct KeyName {
  const char* name;
  int code;
};

// Names and codes are each unique here, so the first match is the sole one and the two lookups
// undo each other; a new row must keep that. No row may use code 0, which keyByName returns for no
// match.
constexpr KeyName kKeys[] = {
    {"Up", 0xC8}, {"Down", 0xD0}, {"Left", 0xCB}, {"Right", 0xCD},
    {"Space", 0x39}, {"Enter", 0x1C}, {"Tab", 0x0F}, {"Backspace", 0x0E},
    {"LeftShift", 0x2A}, {"RightShift", 0x36}, {"LeftCtrl", 0x1D}, {"RightCtrl", 0x9D},
    {"LeftAlt", 0x38}, {"RightAlt", 0xB8}, {"CapsLock", 0x3A},
    {"Insert", 0xD2}, {"Delete", 0xD3}, {"Home", 0xC7}, {"End", 0xCF},
    {"PageUp", 0xC9}, {"PageDown", 0xD1},
    {"Minus", 0x0C}, {"Equals", 0x0D}, {"LeftBracket", 0x1A}, {"RightBracket", 0x1B},
    {"Backslash", 0x2B}, {"Semicolon", 0x27}, {"Apostrophe", 0x28}, {"Grave", 0x29},
    {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35},
    {"Keypad0", 0x52}, {"Keypad1", 0x4F}, {"Keypad2", 0x50}, {"Keypad3", 0x51},
    {"Keypad4", 0x4B}, {"Keypad5", 0x4C}, {"Keypad6", 0x4D}, {"Keypad7", 0x47},
    {"Keypad8", 0x48}, {"Keypad9", 0x49}, {"KeypadEnter", 0x9C}, {"KeypadPlus", 0x4E},
    {"KeypadMinus", 0x4A},
    // Letters and digits by the key's place on a US keyboard, as the scan codes count them.
    {"A", 0x1E}, {"B", 0x30}, {"C", 0x2E}, {"D", 0x20}, {"E", 0x12}, {"F", 0x21},
    {"G", 0x22}, {"H", 0x23}, {"I", 0x17}, {"J", 0x24}, {"K", 0x25}, {"L", 0x26},
    {"M", 0x32}, {"N", 0x31}, {"O", 0x18}, {"P", 0x19}, {"Q", 0x10}, {"R", 0x13},
    {"S", 0x1F}, {"T", 0x14}, {"U", 0x16}, {"V", 0x2F}, {"W", 0x11}, {"X", 0x2D},
    {"Y", 0x15}, {"Z", 0x2C},
    {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06}, {"6", 0x07},
    {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B},
};

// Equal when case is ignored. The casts to unsigned char matter because tolower is undefined for
// negative values, which bytes above 0x7F can be as plain char.
bool sameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  // Both must end together: "Keypad" agrees with "Keypad0" for six characters, but the name goes
  // on, so they differ.
  return i == a.size() && b[i] == '\0';
}

}  // namespace

int keyByName(const std::string& name) {
  for (const KeyName& k : kKeys)
    if (sameName(name, k.name)) return k.code;
  return 0;
}

const char* keyNameOf(int code) {
  for (const KeyName& k : kKeys)
    if (k.code == code) return k.name;
  // A code without a row has no name, so the result needs a null check before it is used as text.
  return nullptr;
}

}  // namespace mirage
