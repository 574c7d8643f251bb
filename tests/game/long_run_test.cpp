// A long run of random input over a stage with walls, ramps, a raised platform, a low step and
// an overhang: nothing becomes NaN, nobody falls through the floor or leaves the walled
// arena, and the same seeds give the same run.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game_support.h"
#include "platform/platform_tools.h"
#include "support/random_play.h"

namespace {

struct ActorState {
  Vec3 pos, faceDir;
  float yaw, riseSpeed;
  ActorMode mode;
  int32_t animMain;
  float animMainTime;
  int32_t animFade;
  float animFadeTime, animMix;
  ActorAnim mainAnim;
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
  // The game's start of the world, then the simulation part of every frame, with input that
  // holds a random mask of directions, jump and camera turning for a random number of frames.
  std::vector<FrameState> Simulate(const GameFiles& files, uint32_t inputSeed, uint32_t gameSeed,
                                   int frames) {
    GameEndWorld();
    gGame = Game{};
    mirage::randomSeed(gameSeed);
    GameStartWorld(&files);
    EXPECT_NE(gGame.actorModel, -1) << files.character;
    EXPECT_NE(gGame.stageModel, -1) << files.stage;

    testsupport::RandomPlay play(inputSeed);
    std::vector<FrameState> trace;
    trace.reserve(frames);
    for (int frame = 0; frame < frames; ++frame) {
      play.step();

      FrameState state{};
      state.actors[0] = Capture(gGame.player);
      for (int i = 0; i < WandererCount; ++i) {
        state.actors[1 + i] = Capture(gGame.wanderers[i].actor);
      }
      state.eye = gGame.camEye;
      state.target = gGame.camTarget;
      state.camYaw = gGame.camYaw;
      state.camPitch = gGame.camPitch;
      trace.push_back(state);
    }
    return trace;
  }
  void Check(const std::vector<FrameState>& trace);
  void RunTwiceAndCheck(const GameFiles& files);
};

// The lowest upward-facing polygon and the largest horizontal extent of the stage.
struct StageBounds {
  float lowestFloor;
  float extent;
};

StageBounds MeasureStage() {
  PolyHitList all = collideSphere(gGame.stageModel, -1, Vec3{0, 0, 0}, 1e7f);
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
      ASSERT_LE(std::fabs(actor.yaw), TwoPi);
      if (f > 0) {
        const ActorState& before = first[f - 1].actors[a];
        if (before.mode != ActorMode::Jump && actor.mode == ActorMode::Jump) ++jumps;
        if (before.mode == ActorMode::Jump && actor.mode != ActorMode::Jump) ++landings;
      }
      if (actor.mode != ActorMode::Jump && actor.pos.y > stage.lowestFloor + 1.0f) ++onRaisedFloor;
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

void LongRunTest::RunTwiceAndCheck(const GameFiles& files) {
  constexpr int Frames = 20000;
  const std::vector<FrameState> first = Simulate(files, 7, 11, Frames);
  Check(first);
  const std::vector<FrameState> second = Simulate(files, 7, 11, Frames);
  ASSERT_EQ(second.size(), first.size());
  for (int f = 0; f < Frames; ++f) {
    ASSERT_EQ(std::memcmp(&first[f], &second[f], sizeof(FrameState)), 0) << "frame " << f;
  }
}

TEST_F(LongRunTest, TwentyThousandFramesOnTheFixtureArena) {
  const std::string character = FixturePath("game_chara.x"), stage = FixturePath("game_arena.mqo");
  RunTwiceAndCheck({character.c_str(), stage.c_str()});
}

// The same on the game's own stage and character, as the build generates them.
TEST_F(LongRunTest, TwentyThousandFramesOnTheGameStage) {
  const std::string assets = std::string(MIRAGE_BINARY_DIR) + "/assets/";
  const std::string character = assets + "DxChara.x", stage = assets + "ColTestStage.mqo";
  if (!std::filesystem::exists(character)) {
    GTEST_SKIP() << "the game's assets are not generated in " << assets;
  }
  RunTwiceAndCheck({character.c_str(), stage.c_str()});
}

}  // namespace
