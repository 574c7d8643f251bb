// Blended textured triangles drawn only where their texels have alpha: the picture is the same
// byte for byte, wherever the image's alpha lies and whichever way it is addressed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx_support.h"
#include "platform/gfx/draw_stats.h"

namespace gfxtest {
namespace {

class TexelReach : public GfxTest {};

struct ReachCase {
  const char* what;
  int firstColumn, lastColumn, firstRow, lastRow;  // the texels with alpha, of 16 x 16
  int addressing;
  uint64_t narrowed;  // draws drawn within their reach (of the one blended square)
};

// A 16 x 16 image clear but for a block of red, laid three times across a square that fills
// most of the picture (u -1..2, v 0..1), blended over a grey one: clamped, a block on an edge
// stretches on beyond it; repeated, it shows three times. The blocks lie off the image's
// middle, so a reach worked out across instead of down would cut them.
TEST_F(TexelReach, TheSamePictureWhereverTheAlphaLies) {
  const ReachCase cases[] = {
      {"a block inside the image, clamped", 2, 4, 9, 12, TexAddressClamp, 1},
      {"a block on the image's left edge, clamped on beyond it", 0, 3, 5, 6, TexAddressClamp, 1},
      {"a block in the bottom right corner, clamped", 13, 15, 14, 15, TexAddressClamp, 1},
      {"a block inside the image, repeated", 2, 4, 9, 12, TexAddressWrap, 0},
  };
  const int grey = solidImage(128, 128, 128, 255);
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> px(16 * 16 * 4, 0);
    for (int y = c.firstRow; y <= c.lastRow; ++y)
      for (int x = c.firstColumn; x <= c.lastColumn; ++x) {
        uint8_t* p = &px[(y * 16 + x) * 4];
        p[0] = 255, p[3] = 200;
      }
    const int image = loadImage(writePng("block.png", 16, 16, px).c_str(), 0);
    ASSERT_GT(image, 0);
    auto draw = [&](bool withinReach) {
      mirage::drawSavings().trianglesWithinReach = withinReach;
      frontViewUnlit();
      TexVertex square[6];
      squareAt(square, Vec3{0, 0, 0}, 600, packColor(255, 255, 255, 255));
      setTexAddressing(TexAddressClamp, -1);
      drawTriangles3D(square, 2, grey, 0);
      squareAt(square, Vec3{0, 0, -10}, 500, packColor(255, 255, 255, 255), -1, 2);
      setTexAddressing(c.addressing, -1);
      const uint64_t before = mirage::drawCounts().trianglesNarrowed;
      drawTriangles3D(square, 2, image, 1);
      EXPECT_EQ(mirage::drawCounts().trianglesNarrowed - before, withinReach ? c.narrowed : 0u);
      return readTarget();
    };
    const Picture whole = draw(false);
    const Picture within = draw(true);
    EXPECT_TRUE(whole.rgba == within.rgba);
    auto reddish = [](Rgba p) { return p.r > 160 && p.g < 100; };
    EXPECT_GT(findSpot(within, reddish).count, 100);
    deleteImage(image, 0);
  }
}

// Triangles that meet no texel with alpha, or whose corners are all clear, are not drawn.
TEST_F(TexelReach, NothingDrawnWhereNothingCanShow) {
  std::vector<uint8_t> px(16 * 16 * 4, 0);
  px[(8 * 16 + 8) * 4 + 3] = 255;  // one texel in the middle
  const int image = loadImage(writePng("dot.png", 16, 16, px).c_str(), 0);
  ASSERT_GT(image, 0);
  frontViewUnlit();
  setTexAddressing(TexAddressClamp, -1);
  TexVertex square[6];
  const uint64_t before = mirage::drawCounts().trianglesLeftOut;
  // u from 0 to 0.25 only: the texel at u 0.53 lies well beyond the samples' reach.
  squareAt(square, Vec3{0, 0, 0}, 300, packColor(255, 255, 255, 255), 0, 0.25f);
  drawTriangles3D(square, 2, image, 1);
  squareAt(square, Vec3{0, 0, 0}, 300, packColor(255, 255, 255, 0));
  drawTriangles3D(square, 2, image, 1);
  EXPECT_EQ(mirage::drawCounts().trianglesLeftOut - before, 2u);
  // Reaching the texel, it is drawn.
  squareAt(square, Vec3{0, 0, 0}, 300, packColor(255, 255, 255, 255));
  drawTriangles3D(square, 2, image, 1);
  EXPECT_EQ(mirage::drawCounts().trianglesLeftOut - before, 2u);
}

}  // namespace
}  // namespace gfxtest
