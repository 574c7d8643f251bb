// drawTriangles3D: colour, blending, texture addressing, depth, bad handles.
#include <cmath>
#include <cstring>

#include "gfx_support.h"

namespace gfxtest {
namespace {

// 300 world units at distance 1000, horizontal scale sqrt(3) x 480 / 640, 320 pixels per unit.
constexpr double kSquareHalfPixels = 300 * 1.7320508 * 0.75 / 1000 * 320;

// Fixture for drawing through drawTriangles3D: SetUp fixes the view, square() draws one textured
// square around the middle of the target, and centre() or readTarget() gives the pixels back to
// check. The expected colours hold only while that view and its unlit state stay in force.
class Triangles : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    frontViewUnlit();
  }
  // A square over the middle of the screen, 2 x kSquareHalfPixels across.
  void square(Color32 colour, int image, int transparent, float z = 0, float u0 = 0, float u1 = 1) {
    // Six vertices make the two triangles passed below. A failed ASSERT here leaves only this
    // helper, so the calling test still goes on to its own checks.
    TexVertex v[6];
    squareAt(v, Vec3{0, 0, z}, 300, colour, u0, u1);
    ASSERT_EQ(drawTriangles3D(v, 2, image, transparent), 0);
  }
  Rgba centre() { return readTarget().at(320, 240); }
};

// Compares red, green and blue only; the alpha in the wanted colour is never checked.
void expectNear(Rgba got, Rgba want, int tolerance) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

TEST_F(Triangles, TextureTimesVertexColour) {
  // Each channel is vertex times texel over 255: red 128 * 255 / 255 = 128, green 255 * 128 / 255
  // = 128, blue 255 * 0 = 0.
  square(packColor(128, 255, 255, 255), solidImage(255, 128, 0, 255), 0);
  expectNear(centre(), Rgba{128, 128, 0, 255}, 2);
}

TEST_F(Triangles, HalfAlphaBlendsOverWhatIsDrawn) {
  struct Case {
    const char* what;
    int vertexAlpha, imageAlpha, transparent;
    Rgba want;
  };
  // 40, 80, 200 below; white on top at 128/255 opacity: 128 + c * 127/255.
  const Case cases[] = {
      {"vertex alpha 128", 128, 255, 1, {148, 168, 228, 255}},
      {"image alpha 128", 255, 128, 1, {148, 168, 228, 255}},
      {"transparency off ignores alpha", 128, 128, 0, {255, 255, 255, 255}},
  };
  const int base = solidImage(255, 255, 255, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearTarget(nullptr);
    // The opaque base is drawn again after each clear, so no case blends over the result of the
    // one before.
    square(packColor(40, 80, 200, 255), base, 0);
    square(packColor(255, 255, 255, c.vertexAlpha), solidImage(255, 255, 255, c.imageAlpha),
           c.transparent);
    expectNear(centre(), c.want, 2);
  }
}

TEST_F(Triangles, AddressingDecidesOutsideZeroToOne) {
  // Two texels, red then green, across u = 0..2: the right half of the square lies outside.
  const std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};
  const int image = loadImage(writePng("red_green.png", 2, 1, px).c_str(), 0);
  ASSERT_GT(image, 0);
  enum { R, G, K };
  struct Case {
    int mode;
    int stage;
    int want[4];  // at u = 0.25, 0.75, 1.25, 1.75
  };
  // With u = 1.25, wrap reads 0.25 (red), mirror reads 0.75 (green), clamp stays on the last texel
  // (green) and border gives black.
  const Case cases[] = {
      {TexAddressWrap, -1, {R, G, R, G}},
      {TexAddressMirror, 0, {R, G, G, R}},
      {TexAddressClamp, -1, {R, G, G, G}},
      {TexAddressBorder, 0, {R, G, K, K}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(setTexAddressing(c.mode, c.stage), 0);
    clearTarget(nullptr);
    square(packColor(255, 255, 255, 255), image, 0, 0, 0, 2);
    const Picture p = readTarget();
    for (int i = 0; i < 4; ++i) {
      const double across = i * 0.25 + 0.125;
      // The samples sit in the middle of the square's four quarters, at x = 226, 288, 351 and 413.
      // There u falls on texel centres, so neighbouring texels do not tint the colour even under
      // linear filtering.
      const Rgba got = p.at(static_cast<int>(320 + (across - 0.5) * 2 * kSquareHalfPixels), 240);
      EXPECT_EQ(got.r > 200, c.want[i] == R) << "sample " << i;
      EXPECT_EQ(got.g > 200, c.want[i] == G) << "sample " << i;
      // The two checks above would also pass for a mid grey, so black needs its own bound.
      if (c.want[i] == K) {
        EXPECT_LT(got.r + got.g + got.b, 30) << "sample " << i;
      }
    }
  }
}

// Makes no setTexAddressing call, so it sees the addressing that SetUp leaves.
TEST_F(Triangles, InitialAddressingIsClamp) {
  const std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};
  const int image = loadImage(writePng("red_green.png", 2, 1, px).c_str(), 0);
  square(packColor(255, 255, 255, 255), image, 0, 0, 0, 2);
  const Picture p = readTarget();
  // The right quarter of the square (u near 1.9) takes the edge texel, green.
  const Rgba right = p.at(static_cast<int>(320 + 0.9 * kSquareHalfPixels), 240);
  EXPECT_GT(right.g, 200);
  EXPECT_LT(right.r, 40);
}

TEST_F(Triangles, NeverWriteDepthAndTestOnlyWhenAsked) {
  const int white = solidImage(255, 255, 255, 255);
  // With the depth test on, a depth written by the first square would reject the second and leave
  // the centre red.
  setDepthBuffer(1);
  square(packColor(255, 0, 0, 255), white, 0, -200);  // nearer
  square(packColor(0, 255, 0, 255), white, 0, 200);   // farther, drawn after
  // The nearer square left no depth behind, so the farther one still shows.
  const Rgba px = centre();
  EXPECT_GT(px.g, 200);
  EXPECT_LT(px.r, 40);
}

TEST_F(Triangles, BadHandlesDrawNothing) {
  const int screen = createScreen(64, 64, 0);
  ASSERT_GT(screen, 0);
  TexVertex v[6];
  squareAt(v, Vec3{0, 0, 0}, 80, packColor(255, 255, 255, 255));
  // The screen handle is positive and in use but does not name an image, so being a live handle is
  // not enough.
  for (int handle : {-1, 0, screen, 0x7fffffff, 0x02001001}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(drawTriangles3D(v, 2, handle, 0), -1);
  }
  // The image is a good one here, so the null vertex pointer alone causes the refusal.
  EXPECT_EQ(drawTriangles3D(nullptr, 2, solidImage(255, 255, 255, 255), 0), -1);
  const Rgba px = centre();
  EXPECT_EQ(px.r + px.g + px.b, 0);
  EXPECT_EQ(setTexAddressing(0, -1), -1);
  EXPECT_EQ(setTexAddressing(5, -1), -1);
  // Wrap is accepted with stage -1 in the addressing test, so here the stage is what gets refused,
  // and in the two calls above it is the mode.
  EXPECT_EQ(setTexAddressing(TexAddressWrap, 12), -1);
}

TEST(PackColor, ByteOrderBlueGreenRedAlpha) {
  const Color32 c = packColor(1, 2, 3, 4);
  uint32_t word;
  static_assert(sizeof word == sizeof c);
  // Copying the bytes reads the colour as one word whatever type Color32 is. Alpha 4 lands in the
  // top byte, then red 1, green 2 and blue 3, which a little-endian machine stores as blue, green,
  // red, alpha.
  std::memcpy(&word, &c, sizeof word);
  EXPECT_EQ(word, 0x04010203u);
}

}  // namespace
}  // namespace gfxtest
