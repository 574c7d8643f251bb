// The wanderers' random walk: draw order, the 120-step period, and separation order.
#include "game/control/wanderers.h"

#include <cmath>
#include <vector>

#include "game_support.h"
#include "platform/platform_tools.h"

namespace {

float YawOfDraw(int r) {
  return static_cast<float>(r * 2.0 * static_cast<double>(Pi) / 1000);
}

class WanderersTest : public GameTest {};

// Replays the generator to know every draw, then checks which wanderer got which: at start one
// direction per wanderer in index order, then at each change a direction and a jump draw per
// wanderer in index order. No stage, so a jump never ends and shows in the mode.
TEST_F(WanderersTest, RandomDrawsInOrderEvery120Steps) {
  bool sawJump = false, sawNoJump = false;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    mirage::randomSeed(seed);
    std::vector<int> draws;
    for (int i = 0; i < 4 + 8 + 8; ++i) draws.push_back(mirage::randomRange(1000));

    mirage::randomSeed(seed);
    WanderersInit();
    ParkWanderers();
    for (int i = 0; i < WandererCount; ++i) {
      EXPECT_EQ(gGame.wanderers[i].walkTimer, 0);
      EXPECT_EQ(gGame.wanderers[i].walkYaw, YawOfDraw(draws[i]));
    }
    int jumpedAt[WandererCount] = {};  // step of the jump start, 0 for none
    for (int step = 1; step <= 240; ++step) {
      Vec3 before[WandererCount];
      for (int i = 0; i < WandererCount; ++i) before[i] = gGame.wanderers[i].actor.pos;
      WanderersStep();
      const int change = step / 120;  // direction changes so far
      for (int i = 0; i < WandererCount; ++i) {
        const Wanderer& w = gGame.wanderers[i];
        const int yawDraw = change == 0 ? i : 4 + 8 * (change - 1) + 2 * i;
        ASSERT_EQ(w.walkYaw, YawOfDraw(draws[yawDraw])) << "step " << step << " wanderer " << i;
        EXPECT_EQ(w.walkTimer, step % 120);
        if (step % 120 == 0 && draws[yawDraw + 1] < 250 && jumpedAt[i] == 0) jumpedAt[i] = step;
        ASSERT_EQ(w.actor.mode == ActorMode::Jump, jumpedAt[i] != 0)
            << "step " << step << " wanderer " << i;
        // A request while airborne is lost: the speed goes on falling from the first jump.
        if (jumpedAt[i] != 0) {
          EXPECT_EQ(w.actor.riseSpeed, 100.0f - 3 * (step - jumpedAt[i] + 1));
        }
        // The new direction is walked in the step in which it is drawn.
        EXPECT_NEAR(w.actor.pos.x - before[i].x, std::cos(w.walkYaw) * 30, 0.02);
        EXPECT_NEAR(w.actor.pos.z - before[i].z, std::sin(w.walkYaw) * 30, 0.02);
      }
    }
    for (int j : jumpedAt) (j != 0 ? sawJump : sawNoJump) = true;
  }
  EXPECT_TRUE(sawJump);
  EXPECT_TRUE(sawNoJump);
}

TEST_F(WanderersTest, MoveIsBuiltFromFloatSineAndCosine) {
  WanderersInit();
  ParkWanderers();
  gGame.player.pos = Vec3{-20000, 0, -20000};
  gGame.wanderers[0].actor.pos = Vec3{0, 0, 0};  // from the origin the move shows unrounded
  gGame.wanderers[0].walkYaw = YawOfDraw(123);
  WanderersStep();
  const float c = static_cast<float>(MathCos(static_cast<double>(YawOfDraw(123))));
  const float s = static_cast<float>(MathSin(static_cast<double>(YawOfDraw(123))));
  EXPECT_EQ(gGame.wanderers[0].actor.pos.x, c * 30.0f);
  EXPECT_EQ(gGame.wanderers[0].actor.pos.z, s * 30.0f);
  EXPECT_EQ(gGame.wanderers[0].actor.pos.y, 0.0f);
}

// Wanderer 0 walks +X from the origin, wanderer 1 walks -X toward it. Each is separated from
// the other as it stands when its turn comes: 1 sees 0 where it has just moved, 0 sees 1 where
// it was in the previous frame.
TEST_F(WanderersTest, LowerIndicesAreSeenAtTheirNewPositions) {
  struct Row {
    float start1;
    float expected0, expected1;
  };
  const std::vector<Row> rows = {
      {430, 30, 430},  // 1 would reach 400, clear of 0's old place but not of its new one
      {440, 30, 430},  // 0 does not see 1's new place (410)
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start1);
    WanderersInit();
    ParkWanderers();
    gGame.player.pos = Vec3{-20000, 0, -20000};
    gGame.wanderers[0].actor.pos = Vec3{0, 0, 0};
    gGame.wanderers[0].walkYaw = 0;
    gGame.wanderers[1].actor.pos = Vec3{row.start1, 0, 0};
    gGame.wanderers[1].walkYaw = Pi;
    WanderersStep();
    EXPECT_NEAR(gGame.wanderers[0].actor.pos.x, row.expected0, 1e-3);
    EXPECT_NEAR(gGame.wanderers[1].actor.pos.x, row.expected1, 1e-3);
  }
}

TEST_F(WanderersTest, StartTable) {
  const Vec3 expected[WandererCount] = {
      {-3000, 0, 2300}, {-2500, 7300, -2500}, {-2600, 0, -3100}, {2800, 0, 200}};
  WanderersInit();
  for (int i = 0; i < WandererCount; ++i) {
    EXPECT_EQ(gGame.wanderers[i].actor.pos.x, expected[i].x);
    EXPECT_EQ(gGame.wanderers[i].actor.pos.y, expected[i].y);
    EXPECT_EQ(gGame.wanderers[i].actor.pos.z, expected[i].z);
    EXPECT_EQ(gGame.wanderers[i].actor.mode, ActorMode::Stand);
  }
}

}  // namespace
