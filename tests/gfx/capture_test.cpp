// The back buffer written to a PNG after it was shown, as mirage-replay --capture does.
#include "gfx_support.h"
#include "platform/platform_tools.h"

namespace gfxtest {
namespace {

TEST_F(GfxTest, CaptureWritesTheShownPictureFromAnyTarget) {
  const int screen = createScreen(64, 64, 0);
  frontViewUnlit();
  // A red square in the top left quarter of the screen.
  TexVertex v[6];
  squareAt(v, Vec3{-200, 150, 0}, 40, packColor(255, 0, 0, 255));
  ASSERT_EQ(drawTriangles3D(v, 2, solidImage(255, 255, 255, 255), 0), 0);
  swapBuffers();
  setDrawTarget(screen);  // capturing reads the back buffer whatever is selected
  const std::string path = scratchDir() + "/frame.png";
  std::string error;
  ASSERT_TRUE(mirage::gfxCapturePng(path, &error)) << error;
  auto image = mirage::decodeImageFile(path, &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 480);
  Picture p{image->width, image->height, image->rgba};
  const Spot red = findSpot(p, [](Rgba c) { return c.r > 200 && c.g < 50; });
  ASSERT_GT(red.count, 0);
  EXPECT_NEAR(red.x, 0.5 - 0.5 * 1.7320508 * 0.75 * 200 / 1000, 1.0 / 640);
  EXPECT_NEAR(red.y, 0.5 - 0.5 * 1.7320508 * 150 / 1000, 1.0 / 480);
  EXPECT_EQ(p.at(600, 400).a, 255);
  EXPECT_FALSE(mirage::gfxCapturePng(scratchDir() + "/no/such/folder/x.png", &error));
}

}  // namespace
}  // namespace gfxtest
