// The 3D view that every setDrawTarget re-establishes: where points land on screen and in a
// square screen drawn with the camouflage aspect factor.
#include <cmath>

#include "gfx_support.h"

namespace gfxtest {
namespace {

constexpr float kSqrt3 = 1.7320508f;
constexpr float kDistance = 1000;  // camera at (0, 0, -1000) looking at the origin

class Projection : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    setLighting(0);
    white_ = solidImage(255, 255, 255, 255);
  }
  void look() { ASSERT_EQ(setCamera(Vec3{0, 0, -kDistance}, Vec3{0, 0, 0}), 0); }
  void marker(Vec3 at, Color32 colour) {
    TexVertex v[6];
    squareAt(v, at, 6, colour);
    ASSERT_EQ(drawTriangles3D(v, 2, white_, 0), 0);
  }
  // Red at the centre, green near the left edge, blue near the top, placed for the back
  // buffer's horizontal scale (sqrt 3 x 480 / 640).
  void markers() {
    const float xs = kSqrt3 * 480 / 640;
    marker(Vec3{0, 0, 0}, packColor(255, 0, 0, 255));
    marker(Vec3{-0.9f * kDistance / xs, 0, 0}, packColor(0, 255, 0, 255));
    marker(Vec3{0, 0.5f * kDistance / kSqrt3, 0}, packColor(0, 0, 255, 255));
  }
  static Spot red(const Picture& p) {
    return findSpot(p, [](Rgba c) { return c.r > 128 && c.g < 128 && c.b < 128; });
  }
  static Spot green(const Picture& p) {
    return findSpot(p, [](Rgba c) { return c.g > 128 && c.r < 128 && c.b < 128; });
  }
  static Spot blue(const Picture& p) {
    return findSpot(p, [](Rgba c) { return c.b > 128 && c.r < 128 && c.g < 128; });
  }
  int white_ = -1;
};

TEST_F(Projection, BackBufferFollowsTheViewTable) {
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  look();
  markers();
  const Picture p = readTarget();
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);
  const Spot c = red(p), l = green(p), t = blue(p);
  ASSERT_GT(c.count, 0);
  ASSERT_GT(l.count, 0);
  ASSERT_GT(t.count, 0);
  const double pixel = 1.0 / 640;
  EXPECT_NEAR(c.x, 0.5, pixel);
  EXPECT_NEAR(c.y, 0.5, pixel);
  EXPECT_NEAR(l.x, 0.05, pixel);  // normalised device x -0.9
  EXPECT_NEAR(l.y, 0.5, pixel);
  EXPECT_NEAR(t.y, 0.25, pixel);  // normalised device y +0.5, counted down from the top
}

TEST_F(Projection, CamoAspectLinesTheSquareScreenUpWithTheBackBuffer) {
  const int screen = createScreen(512, 512, 0);
  ASSERT_GT(screen, 0);
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  look();
  markers();
  const Picture back = readTarget();

  for (const bool withAspect : {true, false}) {
    SCOPED_TRACE(withAspect ? "with 0.75" : "without");
    ASSERT_EQ(setDrawTarget(screen), 0);
    clearTarget(nullptr);
    look();
    if (withAspect) {
      ASSERT_EQ(setCameraAspect(0.75f), 0);
    }
    markers();
    const Picture square = readTarget();
    ASSERT_EQ(square.width, 512);
    const Spot c = red(square), l = green(square), t = blue(square);
    const double pixel = 1.0 / 512;
    EXPECT_NEAR(c.x, red(back).x, pixel);
    EXPECT_NEAR(c.y, red(back).y, pixel);
    EXPECT_NEAR(t.y, blue(back).y, pixel);
    if (withAspect) {
      ASSERT_GT(l.count, 0);
      EXPECT_NEAR(l.x, green(back).x, pixel);
      EXPECT_NEAR(l.y, green(back).y, pixel);
    } else {
      // The narrower horizontal field pushes the left marker off the picture.
      EXPECT_EQ(l.count, 0);
    }
  }
}

TEST_F(Projection, SelectingATargetPutsTheAspectFactorBackToOne) {
  const int screen = createScreen(512, 512, 1);
  ASSERT_GT(screen, 0);
  struct Case {
    int target;
    float width, height;
  };
  for (const Case& c : {Case{DrawTargetBackBuffer, 640, 480}, Case{screen, 512, 512}}) {
    SCOPED_TRACE(c.target);
    setDrawTarget(c.target);
    ASSERT_EQ(setCameraAspect(0.5f), 0);
    ASSERT_EQ(setDrawTarget(c.target), 0);
    clearTarget(nullptr);
    look();
    // At aspect factor 1 this lands at normalised device x -0.5, a quarter across.
    const float xs = kSqrt3 * c.height / c.width;
    marker(Vec3{-0.5f * kDistance / xs, 0, 0}, packColor(0, 255, 0, 255));
    const Spot l = green(readTarget());
    ASSERT_GT(l.count, 0);
    EXPECT_NEAR(l.x, 0.25, 1.0 / c.width);
  }
}

TEST_F(Projection, AnInvalidTargetChangesNothing) {
  // The back buffer starts black here, whatever a fresh one holds (the sanitizer's allocator
  // fills new memory with 0xbe).
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  const int screen = createScreen(512, 512, 0);
  ASSERT_GT(screen, 0);
  ASSERT_EQ(setDrawTarget(screen), 0);
  clearTarget(nullptr);
  look();
  ASSERT_EQ(setCameraAspect(0.75f), 0);
  for (int bad : {-1, 0, 7, screen + 1, 0x7fffffff}) EXPECT_EQ(setDrawTarget(bad), -1) << bad;
  markers();
  // Still the screen, still with 0.75: the left marker lands where the back buffer has it.
  const Spot l = green(readTarget());
  ASSERT_GT(l.count, 0);
  EXPECT_NEAR(l.x, 0.05, 1.0 / 512);
  setDrawTarget(DrawTargetBackBuffer);
  EXPECT_EQ(readTarget().at(0, 0).g, 0) << "nothing reached the back buffer";
}

TEST_F(Projection, CreateScreenRefusesSizesItCannotMake) {
  for (const auto& [w, h] : {std::pair{0, 16}, {16, 0}, {-4, 16}, {16, -4}, {100000, 16}}) {
    EXPECT_EQ(createScreen(w, h, 0), -1) << w << "x" << h;
  }
  const int a = createScreen(300, 200, 1), b = createScreen(300, 200, 0);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  ASSERT_EQ(setDrawTarget(a), 0);
  EXPECT_EQ(readTarget().width, 300);
  EXPECT_EQ(readTarget().height, 200);
}

TEST_F(Projection, ClearTargetFillsBlackWithinTheRectangle) {
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  look();
  TexVertex v[6];
  squareAt(v, Vec3{0, 0, 0}, 2000, packColor(255, 255, 255, 255));
  drawTriangles3D(v, 2, white_, 0);
  const TargetRect area{10, 20, 110, 70};
  ASSERT_EQ(clearTarget(&area), 0);
  const Picture p = readTarget();
  EXPECT_EQ(p.at(10, 20).r, 0);
  EXPECT_EQ(p.at(109, 69).r, 0);
  EXPECT_EQ(p.at(110, 40).r, 255);
  EXPECT_EQ(p.at(50, 19).r, 255);
  EXPECT_EQ(p.at(50, 70).r, 255);
}

}  // namespace
}  // namespace gfxtest
