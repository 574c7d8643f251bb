// A picture sent on to be drawn waits to be shown until the next drawing starts: steps left
// undrawn in between do not show it, the next picture's first drawing shows it first (once),
// and the picture shown is the one that was sent, not the next.
#include <gtest/gtest.h>

#include "gfx_support.h"
#include "platform/gfx/gfx.h"

namespace gfxtest {
namespace {

using mirage::gfxSetFrameUndrawn;
using mirage::gfxShowBeforeNextDrawing;
using mirage::gfxShowWaitingPicture;

int gShown = 0;
Picture gShownPicture;

// Stands in for the device's swap: counts, and reads what the back buffer holds at that moment.
void countShow() {
  ++gShown;
  gShownPicture = readTarget();
}

class WaitingPicture : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    gShown = 0;
    gShownPicture = Picture{};
  }
};

TEST_F(WaitingPicture, IsShownWhenTheNextDrawingStartsAndNotBefore) {
  const int red = solidImage(255, 0, 0, 255);
  ASSERT_GT(red, 0);
  TexVertex square[6];
  squareAt(square, Vec3{0, 0, 0}, 200, packColor(255, 255, 255, 255));

  frontViewUnlit();
  drawTriangles3D(square, 2, red, 0);
  gfxShowBeforeNextDrawing(countShow);
  EXPECT_EQ(gShown, 0);

  // Three steps left undrawn: their draw operations rasterise nothing and show nothing.
  gfxSetFrameUndrawn(true);
  for (int step = 0; step < 3; ++step) {
    clearTarget(nullptr);
    drawTriangles3D(square, 2, red, 0);
  }
  EXPECT_EQ(gShown, 0);
  gfxSetFrameUndrawn(false);

  // The next picture's first clear shows the waiting one first: the red square, not black.
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  EXPECT_EQ(gShown, 1);
  const Rgba middle = gShownPicture.at(gShownPicture.width / 2, gShownPicture.height / 2);
  EXPECT_GT(middle.r, 200);
  EXPECT_LT(middle.g, 50);
  drawTriangles3D(square, 2, red, 0);
  clearTarget(nullptr);
  EXPECT_EQ(gShown, 1);

  // Sending the next picture while one waits shows the one waiting first.
  gfxShowBeforeNextDrawing(countShow);
  gfxShowBeforeNextDrawing(countShow);
  EXPECT_EQ(gShown, 2);
  gfxShowWaitingPicture();
  EXPECT_EQ(gShown, 3);
  gfxShowWaitingPicture();
  EXPECT_EQ(gShown, 3);
}

}  // namespace
}  // namespace gfxtest
