// The web device's input tables, checked here on the desktop build (they are plain code): the
// DOM's key codes reach the same scan codes as SDL's keys, and a browser gamepad gives the mask
// the desktop gives for the same pad.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/device/input_map.h"
#include "platform/device/sdl/sdl_scan_codes.h"
#include "platform/device/web/dom_keys.h"
#include "platform/device/web/gamepad_map.h"

namespace {

int scanCodeOfDomCode(const char* code) {
  return mirage::scanCodeFromDomCode(code);
}

TEST(WebKeys, DomCodesReachTheDesktopScanCodes) {
  const struct {
    const char* code;
    int scanCode;
  } keys[] = {
      {"ArrowUp", 0xC8},   {"ArrowDown", 0xD0}, {"ArrowLeft", 0xCB}, {"ArrowRight", 0xCD},
      {"Numpad8", 0x48},   {"Numpad2", 0x50},   {"Numpad4", 0x4B},   {"Numpad6", 0x4D},
      {"KeyZ", 0x2C},      {"KeyC", 0x2E},      {"KeyX", 0x2D},      {"KeyA", 0x1E},
      {"KeyQ", 0x10},      {"KeyW", 0x11},      {"ShiftLeft", 0x2A}, {"ShiftRight", 0x36},
      {"Escape", 0x01},    {"Space", 0x39},     {"Digit1", 0x02},    {"Digit0", 0x0B},
      {"F1", 0x3B},        {"F12", 0x58},       {"Enter", 0x1C},     {"NumpadEnter", 0x9C},
      {"ControlLeft", 0x1D}, {"AltRight", 0xB8}, {"Backquote", 0x29}, {"IntlBackslash", 0x56},
      // Not keys, or keys the table has no code for.
      {"", 0},             {"Key", 0},          {"KeyZZ", 0},        {"keyz", 0},
      {"Unidentified", 0}, {"AudioVolumeUp", 0},
  };
  for (const auto& k : keys) EXPECT_EQ(scanCodeOfDomCode(k.code), k.scanCode) << k.code;

  // The game's own inputs, through the whole keyboard half of readPad.
  mirage::KeyState held{};
  held[static_cast<size_t>(scanCodeOfDomCode("ArrowUp"))] = true;
  held[static_cast<size_t>(scanCodeOfDomCode("KeyZ"))] = true;
  held[static_cast<size_t>(scanCodeOfDomCode("KeyC"))] = true;
  EXPECT_EQ(mirage::keyboardMask(held), 0x08u | 0x10u | 0x40u);
}

// The page and the window know the same keys: every scan code one device's table gives, the
// other's gives for some key too (a key added to one table only fails here).
TEST(WebKeys, ThePageKnowsEveryKeyTheWindowKnows) {
  std::set<int> window, page;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    if (const int code = mirage::scanCodeFromSdl(static_cast<SDL_Scancode>(s))) window.insert(code);
  for (const mirage::DomKey& k : mirage::domKeys()) {
    EXPECT_NE(k.scanCode, 0) << k.code;
    page.insert(k.scanCode);
  }
  EXPECT_EQ(page, window);
}

uint32_t padBits(bool standard, std::vector<double> axes, std::vector<int> pressed,
                 int buttonCount = 17) {
  bool buttons[64] = {};
  for (int b : pressed) buttons[b] = true;
  mirage::GamepadReading pad;
  pad.standard = standard;
  pad.axisCount = static_cast<int>(axes.size());
  pad.axes = axes.data();
  pad.buttonCount = buttonCount;
  pad.buttons = buttons;
  return mirage::gamepadBits(pad);
}

TEST(WebGamepad, StandardLayoutIsNumberedAsXInput) {
  // The standard layout's buttons: A B X Y, shoulders, triggers, Back Start, stick presses,
  // the D-pad, Home. A is pad button 1 (0x10), X button 3 (0x40), as SDL numbers a controller.
  const uint32_t expected[17] = {0x10,  0x20,  0x40,   0x80,   0x100, 0x200, 0, 0, 0x400,
                                 0x800, 0x1000, 0x2000, 0,      0,     0,     0, 0};
  for (int b = 0; b < 17; ++b)
    EXPECT_EQ(padBits(true, {0, 0, 0, 0}, {b}), expected[b]) << "standard button " << b;
  // Only the left stick moves; the right stick (axes 2 and 3) does not.
  EXPECT_EQ(padBits(true, {0, 0, 1, -1}, {}), 0u);
  EXPECT_EQ(padBits(true, {-1, -1, 0, 0}, {}), 0x02u | 0x08u);
}

TEST(WebGamepad, RightStickTurnsTheCameraAndStartIsSeen) {
  bool buttons[64] = {};
  const double axes[4] = {0, 0, 1, -1};
  mirage::GamepadReading pad;
  pad.standard = true;
  pad.axisCount = 4;
  pad.axes = axes;
  pad.buttonCount = 17;
  pad.buttons = buttons;
  EXPECT_EQ(mirage::gamepadTurnBits(pad), mirage::stickTurnBits(1000, -1000));
  EXPECT_NE(mirage::gamepadTurnBits(pad), 0u);
  EXPECT_FALSE(mirage::gamepadStartHeld(pad));
  buttons[9] = true;
  EXPECT_TRUE(mirage::gamepadStartHeld(pad));
  // A pad without the standard layout has no right stick nor Start, as a joystick on the
  // desktop.
  pad.standard = false;
  EXPECT_EQ(mirage::gamepadTurnBits(pad), 0u);
  EXPECT_FALSE(mirage::gamepadStartHeld(pad));
}

TEST(WebGamepad, OtherPadsAreRawJoysticks) {
  for (int k = 1; k <= 24; ++k)
    EXPECT_EQ(padBits(false, {0, 0}, {k - 1}, 30), 1u << (k + 3)) << "button " << k;
  EXPECT_EQ(padBits(false, {0, 0}, {24, 25}, 30), 0u);  // past button 24
  EXPECT_EQ(padBits(false, {1}, {}, 4), 0u);            // one axis is no stick
  EXPECT_EQ(padBits(false, {0, 0}, {3}, 3), 0u);        // past the pad's own buttons
}

TEST(WebGamepad, StickDeadZoneAsOnTheDesktop) {
  const struct {
    double x, y;
    uint32_t bits;
  } sticks[] = {
      {0, 0, 0},        {0.34, -0.34, 0},  // inside 35 % of travel
      {0.37, 0, 0x04},  {-0.37, 0, 0x02}, {0, -0.5, 0x08}, {0, 1, 0x01},
      {1, 1, 0x05},     {-1, -1, 0x0A},   {2, 0, 0x04},    // beyond the end
  };
  for (const auto& s : sticks)
    EXPECT_EQ(padBits(true, {s.x, s.y}, {}), s.bits) << s.x << "," << s.y;
  // The same raw values the desktop reads from SDL.
  EXPECT_EQ(mirage::rawAxisFromGamepad(1.0), 32767);
  EXPECT_EQ(mirage::rawAxisFromGamepad(-1.0), -32767);
  EXPECT_EQ(mirage::rawAxisFromGamepad(-2.0), -32768);
  EXPECT_EQ(mirage::stickAxis(mirage::rawAxisFromGamepad(0.35)), 0);
}

}  // namespace
