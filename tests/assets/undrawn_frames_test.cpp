// A frame's picture is made from that frame's state alone: drawn after frames that were not
// rasterised, it is the same, byte for byte, as after frames that were. mirage-replay's
// captures and the picture tests rasterise only the frames they look at, and rely on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "asset_support.h"
#include "game/game.h"
#include "platform/platform_tools.h"

namespace {

// Frame `frame` of a fixed game (the player runs, then turns while running), with the frames
// before it rasterised or not.
std::vector<uint8_t> pictureOfFrame(int frame, bool everyFrameRasterised) {
  static int wanted;
  static bool every;
  wanted = frame;
  every = everyFrameRasterised;
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  mirage::ScriptHooks hooks;
  hooks.beforePump = [](int f) {
    if (f > wanted) mirage::scriptRequestQuit();
    mirage::platformOptions().rasterising = every || f == wanted;
    mirage::scriptSetPad(f < 25 ? 0x08 : 0x0C);
  };
  hooks.afterPresent = [&](int f) {
    if (f == wanted) mirage::gfxReadTarget(&rgba, &width, &height);
  };
  mirage::scriptDeviceEnable(hooks);
  mirage::platformOptions().seed = 5;
  EXPECT_EQ(GameMain(), 0);
  mirage::platformOptions() = {};
  EXPECT_EQ(rgba.size(), static_cast<size_t>(width) * height * 4);
  return rgba;
}

TEST(UndrawnFrames, AFramesPictureIsTheSameWhetherTheFramesBeforeItWereDrawnOrNot) {
  const std::filesystem::path assets =
      std::filesystem::path(assets_test::assetPath("DxChara.x")).parent_path();
  if (!std::filesystem::exists(assets / "ColTestStage.mqo")) GTEST_SKIP() << "no generated assets";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(assets);
  const std::vector<uint8_t> drawn = pictureOfFrame(45, true);
  const std::vector<uint8_t> alone = pictureOfFrame(45, false);
  std::filesystem::current_path(before);
  ASSERT_FALSE(drawn.empty());
  ASSERT_EQ(drawn.size(), alone.size());
  // A real picture of the game (the stage, the sky, the characters), not a cleared one.
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < drawn.size(); i += 4)
    colours.insert(drawn[i] | drawn[i + 1] << 8 | uint32_t{drawn[i + 2]} << 16);
  EXPECT_GT(colours.size(), 1000u);
  size_t differing = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != alone[i];
  EXPECT_EQ(differing, 0u) << "of " << drawn.size() << " bytes";
}

}  // namespace
