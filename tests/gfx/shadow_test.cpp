// DrawActorShadow: the stage polygons under a character drawn again with the shadow image,
// faded by their height from the feet.
#include <cmath>

#include "game/draw/frame.h"
#include "game/game.h"
#include "gfx_support.h"

namespace gfxtest {
namespace {

const float kWhite[4] = {1, 1, 1, 1};
constexpr double kXs = 1.7320508 * 0.75, kYs = 1.7320508;
constexpr float kEyeHeight = 2000;  // looking straight down at the origin from above
constexpr float kFloorHalf = 3000;  // floors fill the whole view

class Shadows : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    setDrawTarget(DrawTargetBackBuffer);
    clearTarget(nullptr);
    setCamera(Vec3{0, kEyeHeight, -0.01f}, Vec3{0, 0, 0});
    // Opaque black inside, a transparent ring of texels at the border (which clamp repeats).
    std::vector<uint8_t> blob(32 * 32 * 4, 0);
    for (int y = 1; y < 31; ++y)
      for (int x = 1; x < 31; ++x) blob[(y * 32 + x) * 4 + 3] = 255;
    gGame.shadowImage = loadImage(writePng("blob.png", 32, 32, blob).c_str(), 0);
    ASSERT_GT(gGame.shadowImage, 0);
    actor_ = Actor{};
    actor_.model = -1;
  }
  void stage(const XModel& m) {
    gGame.stageModel = loadXModel("stage.x", m);
    ASSERT_EQ(setupCollision(gGame.stageModel, -1, 4, 4, 4), 0);
  }
  // Draws the stage unlit (white), then the shadow of an actor standing at `feet`.
  Picture drawWithShadow(Vec3 feet) {
    clearTarget(nullptr);
    setLighting(0);
    drawModel(gGame.stageModel);
    actor_.pos = feet;
    DrawActorShadow(&actor_);
    return readTarget();
  }
  // Pixel of a world point seen from above (screen right +X, screen up +Z).
  static Rgba at(const Picture& p, Vec3 w) {
    const double d = kEyeHeight - w.y;
    return p.at(static_cast<int>(320 + 320 * kXs * w.x / d),
                static_cast<int>(240 - 240 * kYs * w.z / d));
  }
  // White under black at this vertex alpha.
  static int shaded(int alpha) {
    return static_cast<int>(std::lround(255 * (255 - alpha) / 255.0));
  }
  Actor actor_{};
};

TEST_F(Shadows, FadeWithTheFeetsHeightOverAFlatFloor) {
  XModel floor;
  floor.quads.push_back(floorQuad(Vec3{0, 0, 0}, kFloorHalf, kWhite));
  stage(floor);
  struct Case {
    float feetY;
    int alpha;
  };
  // Level with the floor 128, 350 above 64, 699 above 0 (0.18 truncated), 700 and more 0;
  // 150 below the floor (still within the probe's radius) as 150 above: 100.
  for (const Case c : {Case{0, 128}, Case{350, 64}, Case{699, 0}, Case{800, 0}, Case{-150, 100}}) {
    SCOPED_TRACE(c.feetY);
    const Picture p = drawWithShadow(Vec3{100, c.feetY, -50});
    EXPECT_NEAR(at(p, Vec3{100, 0, -50}).r, shaded(c.alpha), 2);
    // 150 units away the floor is shaded just the same (the fade ignores distance).
    EXPECT_NEAR(at(p, Vec3{100 + 150, 0, -50}).r, shaded(c.alpha), 2);
    // Past the 400 x 400 square the image's transparent border leaves the floor white.
    EXPECT_EQ(at(p, Vec3{100 + 250, 0, -50}).r, 255);
  }
}

TEST_F(Shadows, TheImageLiesFlatAndCentredUnderTheFeet) {
  XModel floor;
  floor.quads.push_back(floorQuad(Vec3{0, 0, 0}, kFloorHalf, kWhite));
  stage(floor);
  // A dot in the image's top left quarter: u = v = 0.25 maps to 100 units toward -X and -Z.
  std::vector<uint8_t> dot(32 * 32 * 4, 0);
  for (int y = 6; y < 10; ++y)
    for (int x = 6; x < 10; ++x) dot[(y * 32 + x) * 4 + 3] = 255;
  gGame.shadowImage = loadImage(writePng("dot.png", 32, 32, dot).c_str(), 0);
  const Vec3 feet{60, 0, 40};
  const Picture p = drawWithShadow(feet);
  const Spot s = findSpot(p, [](Rgba c) { return c.r < 200; });
  ASSERT_GT(s.count, 0);
  const Vec3 want{feet.x - 100, 0, feet.z - 100};
  EXPECT_NEAR(s.x, 0.5 + 0.5 * kXs * want.x / kEyeHeight, 1.5 / 640);
  EXPECT_NEAR(s.y, 0.5 - 0.5 * kYs * want.z / kEyeHeight, 1.5 / 480);
}

TEST_F(Shadows, StackedFloorsEachGetOneWithTheirOwnFade) {
  // A narrow ledge at the feet and a wide floor 300 below, seen beside the ledge.
  XModel m;
  XQuad ledge = floorQuad(Vec3{0, 0, 0}, 50, kWhite);
  m.quads.push_back(ledge);
  m.quads.push_back(floorQuad(Vec3{0, -300, 0}, kFloorHalf, kWhite));
  stage(m);
  const Picture p = drawWithShadow(Vec3{0, 0, 0});
  EXPECT_NEAR(at(p, Vec3{0, 0, 0}).r, shaded(128), 2);
  // (1 - 300 / 700) x 128 = 73.1, truncated to 73.
  EXPECT_NEAR(at(p, Vec3{120, -300, 0}).r, shaded(73), 2);
}

TEST_F(Shadows, OverlappingShadowsBothBlend) {
  XModel floor;
  floor.quads.push_back(floorQuad(Vec3{0, 0, 0}, kFloorHalf, kWhite));
  stage(floor);
  Picture p = drawWithShadow(Vec3{0, 0, 0});
  Actor other = actor_;
  other.pos = Vec3{100, 0, 0};
  DrawActorShadow(&other);
  p = readTarget();
  // Where both blobs cover the floor it is shaded twice: 255 x (127/255)^2.
  EXPECT_NEAR(at(p, Vec3{50, 0, 0}).r, 63, 2);
  EXPECT_NEAR(at(p, Vec3{-150, 0, 0}).r, shaded(128), 2);  // the first blob alone
}

TEST_F(Shadows, NothingOverADeepGap) {
  XModel m;
  m.quads.push_back(floorQuad(Vec3{0, -1000, 0}, kFloorHalf, kWhite));
  stage(m);
  const Picture p = drawWithShadow(Vec3{0, 0, 0});
  EXPECT_EQ(at(p, Vec3{0, -1000, 0}).r, 255);
  EXPECT_EQ(at(p, Vec3{120, -1000, 0}).r, 255);
}

TEST_F(Shadows, RenderStatesArePutBack) {
  XModel floor;
  floor.quads.push_back(floorQuad(Vec3{0, 0, 0}, kFloorHalf, kWhite));
  stage(floor);
  drawWithShadow(Vec3{0, 0, 0});
  // Lighting is on again: the floor is lit, not white.
  clearTarget(nullptr);
  drawModel(gGame.stageModel);
  EXPECT_NEAR(readTarget().at(320, 240).r, (0.57735 + 0.33) * 255, 3);
  // Triangle depth testing is off again: a square below the floor still shows.
  TexVertex v[6];
  squareAt(v, Vec3{0, 0, 0}, 100, packColor(0, 0, 255, 255));
  for (TexVertex& t : v) t.position = Vec3{t.position.x, -100, t.position.y};
  std::swap(v[1], v[2]);  // clockwise seen from above
  std::swap(v[4], v[5]);
  setLighting(0);
  ASSERT_EQ(drawTriangles3D(v, 2, solidImage(255, 255, 255, 255), 0), 0);
  EXPECT_GT(readTarget().at(320, 240).b, 200);
}

TEST_F(Shadows, NoStageOrNoImageDrawsNothing) {
  XModel floor;
  floor.quads.push_back(floorQuad(Vec3{0, 0, 0}, kFloorHalf, kWhite));
  stage(floor);
  const int image = gGame.shadowImage;
  gGame.shadowImage = -1;
  EXPECT_EQ(at(drawWithShadow(Vec3{0, 0, 0}), Vec3{0, 0, 0}).r, 255);
  gGame.shadowImage = image;
  const int model = gGame.stageModel;
  clearTarget(nullptr);
  setLighting(0);
  drawModel(model);
  gGame.stageModel = -1;
  actor_.pos = Vec3{0, 0, 0};
  DrawActorShadow(&actor_);
  EXPECT_EQ(readTarget().at(320, 240).r, 255);
}

}  // namespace
}  // namespace gfxtest
