// The same frame of the game drawn at 640 x 480, 1280 x 960 and 1920 x 1440 (the size a capture
// asks for): scaled back down, the large pictures match the small one (the same view, every
// character in the same place), and they hold more detail than it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "asset_support.h"
#include "game/game.h"
#include "platform/platform_tools.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  double at(int x, int y, int c) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + c]; }
};

// Frame 40 of a fixed game (the player runs and turns), drawn at the given size. Only that
// frame is rasterised: a frame's picture is made from that frame's state alone (the same bytes
// as with every frame before it drawn), and the frames before it at 1920 x 1440 were most of
// the test's time.
Picture frameAt(int width, int height) {
  Picture p;
  mirage::ScriptHooks hooks;
  hooks.beforePump = [](int frame) {
    if (frame > 40) mirage::scriptRequestQuit();
    mirage::platformOptions().rasterising = frame == 40;
    mirage::scriptSetPad(frame < 25 ? 0x08 : 0x0C);
  };
  hooks.afterPresent = [&](int frame) {
    if (frame == 40) mirage::gfxReadTarget(&p.rgba, &p.width, &p.height);
  };
  mirage::scriptDeviceEnable(hooks);
  mirage::scriptSetDrawableSize(width, height);
  mirage::platformOptions().seed = 11;
  EXPECT_EQ(GameMain(), 0);
  mirage::platformOptions() = {};
  return p;
}

// Box-filtered down by a whole factor.
Picture scaledDown(const Picture& p, int factor) {
  Picture q;
  q.width = p.width / factor;
  q.height = p.height / factor;
  q.rgba.resize(static_cast<size_t>(q.width) * q.height * 4);
  for (int y = 0; y < q.height; ++y)
    for (int x = 0; x < q.width; ++x)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx) sum += p.at(x * factor + dx, y * factor + dy, c);
        q.rgba[(static_cast<size_t>(y) * q.width + x) * 4 + c] =
            static_cast<uint8_t>(std::lround(sum / (factor * factor)));
      }
  return q;
}

struct Difference {
  double mean = 0;       // per channel over the picture, in 0..255
  double worstBlock = 0;  // the largest mean over any 32 x 32 block
};

Difference compare(const Picture& a, const Picture& b) {
  Difference d;
  const int blocks = (a.width / 32) * (a.height / 32);
  std::vector<double> block(static_cast<size_t>(blocks), 0);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 3; ++c) {
        const double e = std::abs(a.at(x, y, c) - b.at(x, y, c));
        d.mean += e;
        if (x / 32 < a.width / 32 && y / 32 < a.height / 32)
          block[static_cast<size_t>((y / 32) * (a.width / 32) + x / 32)] += e;
      }
  d.mean /= 3.0 * a.width * a.height;
  for (double b : block) d.worstBlock = std::max(d.worstBlock, b / (3.0 * 32 * 32));
  return d;
}

// Edge pixels (a brightness step of more than 24 to the right or below) per pixel of the
// game's own 640 x 480: a sharper picture of the same frame has more of them.
double edgesPerGamePixel(const Picture& p) {
  const auto luma = [&](int x, int y) {
    return 0.299 * p.at(x, y, 0) + 0.587 * p.at(x, y, 1) + 0.114 * p.at(x, y, 2);
  };
  int edges = 0;
  for (int y = 0; y + 1 < p.height; ++y)
    for (int x = 0; x + 1 < p.width; ++x) {
      const double l = luma(x, y);
      if (std::abs(luma(x + 1, y) - l) > 24 || std::abs(luma(x, y + 1) - l) > 24) ++edges;
    }
  return edges / (640.0 * 480.0);
}

TEST(SharpPicture, LargerSizesShowTheSameFrameWithMoreDetail) {
  const std::filesystem::path assets =
      std::filesystem::path(assets_test::assetPath("DxChara.x")).parent_path();
  if (!std::filesystem::exists(assets / "ColTestStage.mqo")) GTEST_SKIP() << "no generated assets";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(assets);
  const Picture small = frameAt(640, 480);
  const Picture medium = frameAt(1280, 960);
  const Picture large = frameAt(1920, 1440);
  std::filesystem::current_path(before);
  ASSERT_EQ(small.width, 640);
  ASSERT_EQ(medium.width, 1280);
  ASSERT_EQ(medium.height, 960);
  ASSERT_EQ(large.width, 1920);
  ASSERT_EQ(large.height, 1440);
  const double smallEdges = edgesPerGamePixel(small);
  for (const auto& [picture, factor] : {std::pair{&medium, 2}, std::pair{&large, 3}}) {
    SCOPED_TRACE(std::to_string(picture->width) + "x" + std::to_string(picture->height));
    const Difference d = compare(scaledDown(*picture, factor), small);
    const double edges = edgesPerGamePixel(*picture);
    std::printf("%dx%d: scaled down, %.2f/255 from 640x480 on average, %.2f at worst over a "
                "32x32 block; %.3f edge pixels per game pixel against %.3f\n",
                picture->width, picture->height, d.mean, d.worstBlock, edges, smallEdges);
    EXPECT_LT(d.mean, 4.0);
    // A character out of place, or a view that differs, leaves a block far off.
    EXPECT_LT(d.worstBlock, 20.0);
    EXPECT_GT(edges, smallEdges * 1.5);
  }
}

}  // namespace
