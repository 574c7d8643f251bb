// The default mapping as pure functions: SDL scancode -> DirectInput scan code -> mask bit,
// stick scaling with its dead zone, and pad buttons.
#include "platform/device/input_map.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/sdl/sdl_scan_codes.h"

namespace {

mirage::KeyState held(std::initializer_list<int> scanCodes) {
  mirage::KeyState keys{};
  for (int c : scanCodes) keys[static_cast<size_t>(c)] = true;
  return keys;
}

TEST(KeyboardMapping, EachKeyAloneSetsItsBit) {
  struct Case {
    SDL_Scancode sdl;
    int scanCode;
    uint32_t bit;
  } cases[] = {
      {SDL_SCANCODE_DOWN, 0xD0, 0x01},
      {SDL_SCANCODE_KP_2, 0x50, 0x01},
      {SDL_SCANCODE_LEFT, 0xCB, 0x02},
      {SDL_SCANCODE_KP_4, 0x4B, 0x02},
      {SDL_SCANCODE_RIGHT, 0xCD, 0x04},
      {SDL_SCANCODE_KP_6, 0x4D, 0x04},
      {SDL_SCANCODE_UP, 0xC8, 0x08},
      {SDL_SCANCODE_KP_8, 0x48, 0x08},
      {SDL_SCANCODE_Z, 0x2C, 0x10},
      {SDL_SCANCODE_X, 0x2D, 0x20},
      {SDL_SCANCODE_C, 0x2E, 0x40},
      {SDL_SCANCODE_A, 0x1E, 0x80 | 0x02},  // W A S D run as the arrows do
      {SDL_SCANCODE_S, 0x1F, 0x100 | 0x01},
      {SDL_SCANCODE_D, 0x20, 0x200 | 0x04},
      {SDL_SCANCODE_Q, 0x10, 0x400},
      {SDL_SCANCODE_W, 0x11, 0x800 | 0x08},
      {SDL_SCANCODE_ESCAPE, 0x01, 0x1000},
      {SDL_SCANCODE_SPACE, 0x39, 0x2000 | 0x10},  // Space jumps as Z does
      // Read by keyDown only, no mask bit.
      {SDL_SCANCODE_LSHIFT, 0x2A, 0},
      {SDL_SCANCODE_RSHIFT, 0x36, 0},
      {SDL_SCANCODE_KP_5, 0x4C, 0},
      {SDL_SCANCODE_RETURN, 0x1C, 0},
      {SDL_SCANCODE_E, 0x12, 0},
      {SDL_SCANCODE_M, 0x32, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mirage::scanCodeFromSdl(c.sdl), c.scanCode) << SDL_GetScancodeName(c.sdl);
    EXPECT_EQ(mirage::keyboardMask(held({c.scanCode})), c.bit) << SDL_GetScancodeName(c.sdl);
  }
  EXPECT_EQ(mirage::keyboardMask(held({})), 0u);
}

TEST(KeyboardMapping, OppositeKeysSetBothBits) {
  EXPECT_EQ(mirage::keyboardMask(held({0xCB, 0xCD})), 0x06u);  // Left + Right
  EXPECT_EQ(mirage::keyboardMask(held({0xC8, 0x50})), 0x09u);  // Up + keypad 2
  EXPECT_EQ(mirage::keyboardMask(held({0xCB, 0x4B})), 0x02u);  // arrow and keypad
  EXPECT_EQ(mirage::keyboardMask(held({0xC8, 0x2C, 0x2E})), 0x08u | 0x10u | 0x40u);
}

TEST(StickMapping, DeadZoneIs35PercentOfTravel) {
  struct Case {
    int raw;
    int axis;  // expected scaled value; 1 / -1 stand for "any small push in that direction"
  } cases[] = {
      {0, 0},        {11468, 0},      {-11468, 0},  // 350/1000 of travel: inside
      {11600, 1},    {-11600, -1},                  // just beyond: a push
      {32767, 1000}, {-32768, -1000},
  };
  for (const Case& c : cases) {
    const int v = mirage::stickAxis(c.raw);
    if (c.axis == 1 || c.axis == -1) {
      EXPECT_EQ(v > 0 ? 1 : v < 0 ? -1 : 0, c.axis) << "raw " << c.raw;
      EXPECT_LT(std::abs(v), 50) << "raw " << c.raw;
    } else {
      EXPECT_EQ(v, c.axis) << "raw " << c.raw;
    }
  }
}

TEST(PadMapping, StickDirectionsAndButtons) {
  EXPECT_EQ(mirage::padMask(0, 0, 0), 0u);
  EXPECT_EQ(mirage::padMask(-1, 0, 0), 0x02u);
  EXPECT_EQ(mirage::padMask(1000, 0, 0), 0x04u);
  EXPECT_EQ(mirage::padMask(0, -500, 0), 0x08u);
  EXPECT_EQ(mirage::padMask(0, 500, 0), 0x01u);
  EXPECT_EQ(mirage::padMask(-700, 700, 0), 0x02u | 0x01u);
  for (int k = 1; k <= 24; ++k)
    EXPECT_EQ(mirage::padMask(0, 0, 1u << (k - 1)), 1u << (k + 3)) << "button " << k;
  EXPECT_EQ(mirage::padMask(0, 0, 1u << 24), 0u);  // there is no button 25
}

TEST(MouseTurn, OneStepPerAxisAFrameForEachStretchOfMotion) {
  mirage::MouseTurn m;
  m.dx = mirage::kMousePixelsPerStep - 1;  // not yet a step: kept for later
  EXPECT_EQ(m.take(), 0u);
  m.dx += 1;
  m.dy -= mirage::kMousePixelsPerStep;
  EXPECT_EQ(m.take(), 0x04u | 0x08u);  // right and up
  EXPECT_EQ(m.take(), 0u);
  // A flick of a thousand pixels to the left turns for the backlog's steps only.
  m.dx = -1000;
  int steps = 0;
  while (m.take() == 0x02u) ++steps;
  EXPECT_EQ(steps, mirage::kMouseBacklogSteps);
  m.dy = 3 * mirage::kMousePixelsPerStep;
  EXPECT_EQ(m.take(), 0x01u);
  EXPECT_EQ(m.dy, 2 * mirage::kMousePixelsPerStep);
  EXPECT_EQ(mirage::stickTurnBits(-1000, 400), 0x02u | 0x01u);
}

}  // namespace
