// The sky is part of the game stage's collision data but out of every query's reach: over a
// long random play on the stage and character the build generates, no sphere or capsule
// query of the game (actor moves, blob shadows, the camera's probe) returns one of the sky's
// polygons, and the eye stays inside the yard, the probe's radius in from its walls and under
// their top. The game's queries are watched through the linker's --wrap option (set for this
// suite in tests/CMakeLists.txt), which routes every call of the two query operations through
// the functions below.
#include <cmath>
#include <string>

#include "game/control/wanderers.h"
#include "game/draw/frame.h"
#include "game_support.h"
#include "platform/platform_tools.h"
#include "support/random_play.h"

namespace {

int gSkyFrame = -1;  // the stage frame holding the sky
long gQueries = 0, gSkyPolygons = 0;

void Watch(const PolyHitList& list) {
  ++gQueries;
  for (int i = 0; i < list.count; ++i) gSkyPolygons += list.polys[i].frameNo == gSkyFrame;
}

}  // namespace

extern "C" {
// The query operations by their linker names: collideSphere(int, int, Vec3, float) and
// collideCapsule(int, int, Vec3, Vec3, float).
PolyHitList __real__Z13collideSphereii4Vec3f(int model, int frame, Vec3 centre, float radius);
PolyHitList __real__Z14collideCapsuleii4Vec3S_f(int model, int frame, Vec3 a, Vec3 b, float radius);

PolyHitList __wrap__Z13collideSphereii4Vec3f(int model, int frame, Vec3 centre, float radius) {
  const PolyHitList list = __real__Z13collideSphereii4Vec3f(model, frame, centre, radius);
  Watch(list);
  return list;
}

PolyHitList __wrap__Z14collideCapsuleii4Vec3S_f(int model, int frame, Vec3 a, Vec3 b,
                                                float radius) {
  const PolyHitList list = __real__Z14collideCapsuleii4Vec3S_f(model, frame, a, b, radius);
  Watch(list);
  return list;
}
}

namespace {

constexpr float kYardInradius = 8400;  // the outer walls' inner faces, from the middle
constexpr float kWallTop = 6500;
constexpr float kProbeRadius = 50;

// How far `p` lies inside the yard's octagon of walls (negative outside).
float InsideYard(Vec3 p) {
  const float across = (std::fabs(p.x) + std::fabs(p.z)) / std::sqrt(2.0f);
  return kYardInradius - std::fmax(std::fmax(std::fabs(p.x), std::fabs(p.z)), across);
}

TEST_F(GameTest, NoQueryEverReachesTheSkyAndTheEyeStaysInTheYard) {
  const std::string assets = std::string(MIRAGE_BINARY_DIR) + "/assets/";
  std::string error;
  auto stage = mirage::loadModelData(assets + "ColTestStage.mqo", &error);
  ASSERT_TRUE(stage) << error;
  for (size_t f = 0; f < stage->frames.size(); ++f) {
    if (stage->frames[f].name == "sky") gSkyFrame = static_cast<int>(f);
  }
  ASSERT_GE(gSkyFrame, 0) << "the stage has no sky";

  // The game's own start: every character where start-up puts it.
  GameEndWorld();
  const std::string character = assets + "DxChara.x", stageFile = assets + "ColTestStage.mqo";
  const GameFiles files = {character.c_str(), stageFile.c_str()};
  GameStartWorld(&files);
  ASSERT_NE(gGame.actorModel, -1);
  ASSERT_NE(gGame.stageModel, -1);

  // The watch sees the sky when a query's reach covers it.
  gQueries = gSkyPolygons = 0;
  PolyHitList all = collideSphere(gGame.stageModel, -1, Vec3{0, 9000, 0}, 3000);
  freeHitList(&all);
  ASSERT_GT(gSkyPolygons, 0);

  gQueries = gSkyPolygons = 0;
  testsupport::RandomPlay play(2026);
  constexpr int kFrames = 30000;
  float closestToWall = 1e9f, highestEye = -1e9f;
  for (int frame = 0; frame < kFrames; ++frame) {
    play.step();
    DrawActorShadow(&gGame.player);  // no renderer here: only the shadow's query is made
    for (const Wanderer& w : gGame.wanderers) DrawActorShadow(&w.actor);
    closestToWall = std::fmin(closestToWall, InsideYard(gGame.camEye));
    highestEye = std::fmax(highestEye, gGame.camEye.y);
  }
  EXPECT_GT(gQueries, kFrames * 11L) << "five moves, five shadows and a probe each frame";
  EXPECT_EQ(gSkyPolygons, 0) << "sky polygons returned by " << gQueries << " queries";
  EXPECT_GE(closestToWall, kProbeRadius - 0.2f);
  EXPECT_LT(highestEye, kWallTop - kProbeRadius);
}

}  // namespace
