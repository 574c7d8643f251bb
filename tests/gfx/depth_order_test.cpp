// A still model's opaque triangles drawn nearest first (so that the depth test rejects what
// they hide before it is shaded) leave every picture exactly as the model's own order draws
// it: surfaces that can meet at the same depth keep the model's order between them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/actor/actor.h"
#include "game/control/wanderers.h"
#include "game/draw/frame.h"
#include "game/game.h"
#include "gfx_support.h"
#include "platform/gfx/draw_stats.h"

namespace gfxtest {
namespace {

uint64_t nearestFirstDraws() {
  return mirage::drawCounts().nearestFirstDraws;
}

using DepthOrder = GfxTest;

// Three parts, in this order: a wide floor, a small tile lying on it (the same plane) nearer
// the eye, and a wall standing on the floor. Nearest first draws the tile before the floor,
// so the floor must lose every tie with it to leave the tile on top, as the model's order does.
TEST_F(DepthOrder, CoplanarAndTouchingPartsKeepTheModelsOrder) {
  const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1};
  XModel m;
  m.quads.push_back(floorQuad(Vec3{0, 0, 600}, 600, red));
  m.quads.push_back(floorQuad(Vec3{-150, 0, 150}, 150, green));
  XQuad wall = facingQuad(Vec3{250, 150, 300}, 150, blue);
  m.quads.push_back(wall);
  const int model = loadXModel("floor_tile_wall.x", m);
  ASSERT_GT(model, 0);

  auto draw = [&](bool nearestFirst) {
    mirage::drawSavings().nearestFirst = nearestFirst;
    setDrawTarget(DrawTargetBackBuffer);
    clearTarget(nullptr);
    setLighting(0);
    setCamera(Vec3{0, 500, -700}, Vec3{0, 0, 300});
    const uint64_t before = nearestFirstDraws();
    drawModel(model);
    EXPECT_EQ(nearestFirstDraws() - before, nearestFirst ? 1u : 0u);
    return readTarget();
  };
  const Picture own = draw(false);
  const Picture nearest = draw(true);
  ASSERT_EQ(own.rgba.size(), nearest.rgba.size());
  EXPECT_TRUE(own.rgba == nearest.rgba);
  // The tile shows over the floor, and the wall stands in front of it.
  auto greenish = [](Rgba c) { return c.g > 200 && c.r < 50 && c.b < 50; };
  auto reddish = [](Rgba c) { return c.r > 200 && c.g < 50 && c.b < 50; };
  auto blueish = [](Rgba c) { return c.b > 200 && c.r < 50 && c.g < 50; };
  EXPECT_GT(findSpot(nearest, greenish).count, 2000);
  EXPECT_GT(findSpot(nearest, reddish).count, 2000);
  EXPECT_GT(findSpot(nearest, blueish).count, 2000);
}

// The game's frame, stage and all, from eyes all over the yard at the camera's reach: both
// pictures byte for byte as the stage's own order draws them (every part of it sent, every
// shadow polygon drawn whole, the sky through the full light), and the order, with its pieces
// out of view left out, the shadows' narrowing and the sky's glowing shader really used.
TEST_F(DepthOrder, TheGamesFrameIsTheSameFromEyesAllOverTheYard) {
  loadGameAssets();
  if (HasFatalFailure()) return;
  Actor* actors[1 + WandererCount] = {&gGame.player};
  for (int i = 0; i < WandererCount; ++i) actors[1 + i] = &gGame.wanderers[i].actor;

  // The shadows, blended over the stage the order drew, with and without their own saving.
  // The whole camouflage picture drawn, so that all of it is compared.
  mirage::drawSavings().modelsWithinArea = false;
  auto drawFrame = [](bool nearestFirst) {
    mirage::drawSavings().nearestFirst = nearestFirst;
    mirage::drawSavings().trianglesWithinReach = nearestFirst;
    mirage::drawSavings().glowingWithoutLight = nearestFirst;
    return drawGameFrame();
  };

  // Targets on the floors and ledges of the whole yard, eyes around them at the orbit's
  // distances and pitches (a fixed sequence, the same every run).
  FixedSequence numbers{12345};
  constexpr int kViews = 40;
  int ordered = 0;
  const uint64_t leftOutBefore = mirage::drawCounts().piecesOutsideView;
  const uint64_t narrowedBefore = mirage::drawCounts().trianglesNarrowed;
  const uint64_t glowingBefore = mirage::drawCounts().glowingParts;
  for (int view = 0; view < kViews; ++view) {
    const Vec3 feet{numbers.next(-7800, 7800), 0, numbers.next(-7800, 7800)};
    for (int i = 0; i <= WandererCount; ++i) {
      const Vec3 spot = groupSpot(feet, i);
      ActorInit(actors[i], spot);
      setModelPosition(actors[i]->model, spot);
    }
    const float yaw = numbers.next(0, 6.2831853f), pitch = numbers.next(-0.3f, 0.97f),
                reach = numbers.next(300, 1600);
    gGame.camTarget = Vec3{feet.x, numbers.next(400, 2800), feet.z};
    gGame.camEye = orbitEye(gGame.camTarget, yaw, pitch, reach);
    SCOPED_TRACE("view " + std::to_string(view));
    const FramePictures own = drawFrame(false);
    const uint64_t before = nearestFirstDraws();
    const FramePictures nearest = drawFrame(true);
    ordered += nearestFirstDraws() - before == 2;  // the stage in both pictures
    ASSERT_EQ(own.screen.rgba.size(), nearest.screen.rgba.size());
    ASSERT_EQ(own.camo.rgba.size(), nearest.camo.rgba.size());
    EXPECT_TRUE(own.screen.rgba == nearest.screen.rgba);
    EXPECT_TRUE(own.camo.rgba == nearest.camo.rgba);
  }
  EXPECT_EQ(ordered, kViews);
  // Pieces out of view were left out in those frames, and the pictures stayed the same.
  EXPECT_GT(mirage::drawCounts().piecesOutsideView - leftOutBefore, 0u);
  // And the shadows' polygons were drawn only around their blobs.
  EXPECT_GT(mirage::drawCounts().trianglesNarrowed - narrowedBefore, 0u);
  // And the sky was drawn by the glowing materials' shader.
  EXPECT_GT(mirage::drawCounts().glowingParts - glowingBefore, 0u);
}

}  // namespace
}  // namespace gfxtest
