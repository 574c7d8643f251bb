// A long run of random input over a stage with walls, ramps, a raised platform, a low step and
// an overhang: nothing becomes NaN, nobody falls through the floor or leaves the walled
// arena, and the same seeds give the same run.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/camera/orbit_camera.h"
#include "game/control/player.h"
#include "game/control/wanderers.h"
#include "game_support.h"
#include "platform/core/random.h"
#include "support/random_play.h"

namespace {

struct ActorState {
  Vec3 pos, faceDir;
  float yaw, riseSpeed;
  int32_t mode, animMain;
  float animMainTime;
  int32_t animFade;
  float animFadeTime, animMix;
  int32_t mainAnimNumber;
};

struct FrameState {
  ActorState actors[1 + WandererCount];
  Vec3 eye, target;
  float camYaw, camPitch;
};

ActorState Capture(const Actor& a) {
  return {a.pos,          a.faceDir,  a.yaw,          a.riseSpeed, a.mode,     a.animMain,
          a.animMainTime, a.animFade, a.animFadeTime, a.animMix,   MainAnim(a)};
}

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class LongRunTest : public GameTest {
 protected:
  // Start-up as the game does it, then the simulation part of every frame, with input that
  // holds a random mask of directions, jump and camera turning for a random number of frames.
  std::vector<FrameState> Simulate(uint32_t inputSeed, uint32_t gameSeed, int frames) {
    for (Wanderer& w : gWanderers) deleteModel(w.actor.model);
    deleteModel(gPlayer.model);
    mirage::randomSeed(gameSeed);
    ActorInit(&gPlayer, Vec3{0, 0, 0});
    WanderersInit();
    gCamYaw = 3.14159274f;
    gCamPitch = 0;
    gCamEye = gCamTarget = Vec3{0, 0, 0};
    gPadHeld = gPadPressed = 0;

    testsupport::RandomPlay play(inputSeed);
    std::vector<FrameState> trace;
    trace.reserve(frames);
    for (int frame = 0; frame < frames; ++frame) {
      play.step();

      FrameState state{};
      state.actors[0] = Capture(gPlayer);
      for (int i = 0; i < WandererCount; ++i) state.actors[1 + i] = Capture(gWanderers[i].actor);
      state.eye = gCamEye;
      state.target = gCamTarget;
      state.camYaw = gCamYaw;
      state.camPitch = gCamPitch;
      trace.push_back(state);
    }
    return trace;
  }
  void Check(const std::vector<FrameState>& trace);
  void RunTwiceAndCheck();
};

// The lowest upward-facing polygon and the largest horizontal extent of the stage.
struct StageBounds {
  float lowestFloor;
  float extent;
};

StageBounds MeasureStage() {
  PolyHitList all = collideSphere(gStageModel, -1, Vec3{0, 0, 0}, 1e7f);
  EXPECT_GT(all.count, 0);
  StageBounds b{1e30f, 0};
  for (int i = 0; i < all.count; ++i) {
    for (const Vec3& v : all.polys[i].vertex) {
      if (all.polys[i].normal.y > 1e-6f) b.lowestFloor = std::fmin(b.lowestFloor, v.y);
      b.extent = std::fmax(b.extent, std::fmax(std::fabs(v.x), std::fabs(v.z)));
    }
  }
  freeHitList(&all);
  return b;
}

void LongRunTest::Check(const std::vector<FrameState>& first) {
  const StageBounds stage = MeasureStage();
  const int frames = static_cast<int>(first.size());
  int jumps = 0, landings = 0, pulledIn = 0, onRaisedFloor = 0;
  for (int f = 0; f < frames; ++f) {
    const FrameState& s = first[f];
    ASSERT_TRUE(Finite(s.eye) && Finite(s.target)) << "frame " << f;
    ASSERT_TRUE(std::isfinite(s.camYaw) && std::isfinite(s.camPitch)) << "frame " << f;
    for (int a = 0; a < 1 + WandererCount; ++a) {
      const ActorState& actor = s.actors[a];
      SCOPED_TRACE(testing::Message() << "frame " << f << " actor " << a);
      ASSERT_TRUE(Finite(actor.pos) && Finite(actor.faceDir));
      ASSERT_TRUE(std::isfinite(actor.yaw) && std::isfinite(actor.riseSpeed));
      ASSERT_TRUE(std::isfinite(actor.animMainTime) && std::isfinite(actor.animFadeTime));
      ASSERT_GE(actor.pos.y, stage.lowestFloor - 0.01f);
      ASSERT_LT(std::fabs(actor.pos.x), stage.extent);
      ASSERT_LT(std::fabs(actor.pos.z), stage.extent);
      ASSERT_GE(actor.animMix, 0.0f);
      ASSERT_LE(actor.animMix, 1.0f);
      ASSERT_LE(std::fabs(actor.yaw), 2 * 3.14159274f);
      if (f > 0) {
        const ActorState& before = first[f - 1].actors[a];
        if (before.mode != Jump && actor.mode == Jump) ++jumps;
        if (before.mode == Jump && actor.mode != Jump) ++landings;
      }
      if (actor.mode != Jump && actor.pos.y > stage.lowestFloor + 1.0f) ++onRaisedFloor;
    }
    const double dx = s.eye.x - s.target.x, dy = s.eye.y - s.target.y, dz = s.eye.z - s.target.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1599.0) ++pulledIn;
  }
  // The run did exercise the game: jumps and falls, landings, ramps or platforms, pull-ins.
  EXPECT_GT(jumps, 20);
  EXPECT_GT(landings, 20);
  EXPECT_GT(onRaisedFloor, 100);
  EXPECT_GT(pulledIn, 100);
}

void LongRunTest::RunTwiceAndCheck() {
  constexpr int Frames = 20000;
  const std::vector<FrameState> first = Simulate(7, 11, Frames);
  Check(first);
  const std::vector<FrameState> second = Simulate(7, 11, Frames);
  ASSERT_EQ(second.size(), first.size());
  for (int f = 0; f < Frames; ++f) {
    ASSERT_EQ(std::memcmp(&first[f], &second[f], sizeof(FrameState)), 0) << "frame " << f;
  }
}

TEST_F(LongRunTest, TwentyThousandFramesOnTheFixtureArena) {
  LoadCharacter();
  LoadStage("game_arena.mqo");
  RunTwiceAndCheck();
}

// The same on the game's own stage and character, as the build generates them.
TEST_F(LongRunTest, TwentyThousandFramesOnTheGameStage) {
  const std::string assets = std::string(MIRAGE_BINARY_DIR) + "/assets/";
  gActorModel = loadModel((assets + "DxChara.x").c_str());
  if (gActorModel == -1) GTEST_SKIP() << "the game's assets are not generated in " << assets;
  LoadStageFile(assets + "ColTestStage.mqo");
  RunTwiceAndCheck();
}

}  // namespace
