// The back buffer shown in a window of any size: as large as fits, aspect kept, centred.
#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"

namespace {

TEST(Letterbox, FillsTheWindowWithTheAspectKept) {
  const struct {
    int windowWidth, windowHeight;
    mirage::ShownArea expected;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       // its own size
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
      {1280, 960, {0, 0, 1280, 960}},      // 4:3, twice the size (a high-DPI window)
      {1001, 480, {180, 0, 640, 480}},     // odd bar widths: the extra pixel on the right
      {3, 2, {0, 0, 3, 2}},                // tiny: rounded, never zero
      {0, 480, {0, 0, 0, 0}},              // minimised: nothing to draw into
  };
  for (const auto& c : cases) {
    const mirage::ShownArea a = mirage::letterbox(c.windowWidth, c.windowHeight, 640, 480);
    SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
    EXPECT_EQ(a.x, c.expected.x);
    EXPECT_EQ(a.y, c.expected.y);
    EXPECT_EQ(a.width, c.expected.width);
    EXPECT_EQ(a.height, c.expected.height);
  }
}

}  // namespace

// The picture as shown in a 1000 x 600 window (on the offscreen driver): scaled by 1.25 to
// 800 x 600 in the middle, black bars of 100 pixels at the sides.
#include <epoxy/gl.h>

#include <array>

#include "platform/platform.h"
#include "support/gl_context.h"

namespace {

TEST(Letterbox, TheShownPictureIsScaledWithBarsOnTheLongSide) {
  testsupport::GlContext context;
  std::string error;
  ASSERT_TRUE(testsupport::openGlContext(&context, testsupport::GlApi::Desktop33, 1000, 600,
                                         &error))
      << error;
  ASSERT_TRUE(mirage::gfxInit(640, 480));
  // A back buffer with a red left half and a green right half.
  setDrawTarget(DrawTargetBackBuffer);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 320, 480);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  mirage::gfxShowBackBuffer(1000, 600);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const auto pixel = [](int x, int y) {
    std::array<uint8_t, 4> p{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const std::array<int, 3> black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0};
  EXPECT_EQ(pixel(0, 300), black);
  EXPECT_EQ(pixel(98, 300), black);
  EXPECT_EQ(pixel(102, 300), red);  // the picture starts at 100
  EXPECT_EQ(pixel(102, 0), red);    // and fills the height
  EXPECT_EQ(pixel(102, 599), red);
  EXPECT_EQ(pixel(495, 300), red);  // its middle is at 500 (320 x 1.25 = 400 from 100)
  EXPECT_EQ(pixel(505, 300), green);
  EXPECT_EQ(pixel(897, 300), green);  // and it ends at 900
  EXPECT_EQ(pixel(902, 300), black);
  EXPECT_EQ(pixel(999, 300), black);
  // The back buffer itself is untouched and still the draw target.
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(mirage::gfxReadTarget(&rgba, &w, &h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(rgba[4 * (240 * 640 + 10) + 0], 255);
  mirage::gfxShutdown();
  testsupport::closeGlContext(&context);
}

}  // namespace
