// The player's input: camera-relative directions, jump presses and camera mode.
#include "game/control/player.h"

#include <cmath>
#include <vector>

#include "game/control/wanderers.h"
#include "game_support.h"

namespace {

class PlayerTest : public GameTest {
 protected:
  // Runs one frame of the player's control with the held bits and the bits first seen now.
  Vec3 StepFromOrigin(uint32_t held, uint32_t pressed) {
    deleteModel(gGame.player.model);
    ActorInit(&gGame.player, Vec3{0, 0, 0});
    gGame.padHeld = held;
    gGame.padPressed = pressed;
    PlayerStep();
    return gGame.player.pos;
  }
};

// The camera looks along (0.6, 0, 0.8) from above and behind, so forward is (0.6, 0, 0.8)
// whatever the pitch, and the camera's left is (-0.8, 0, 0.6). No stage: the player moves by
// the whole move.
TEST_F(PlayerTest, DirectionsAreCameraRelative) {
  gGame.camTarget = Vec3{0, 400, 0};
  gGame.camEye = Vec3{-600, 1300, -800};
  struct Row {
    const char* what;
    uint32_t held;
    Vec3 move;
  };
  const std::vector<Row> rows = {
      {"nothing", 0, {0, 0, 0}},
      {"up: away from the camera", PadUp, {18, 0, 24}},
      {"down", PadDown, {-18, 0, -24}},
      {"left", PadLeft, {-24, 0, 18}},
      {"right", PadRight, {24, 0, -18}},
      {"left wins over right", PadLeft | PadRight, {-24, 0, 18}},
      {"up wins over down", PadUp | PadDown, {18, 0, 24}},
      {"up and left add up", PadUp | PadLeft, {-6, 0, 42}},
      {"camera mode: no move", PadUp | PadLeft | PadCamera, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Vec3 pos = StepFromOrigin(row.held, 0);
    EXPECT_NEAR(pos.x, row.move.x, 1e-4);
    EXPECT_EQ(pos.y, 0.0f);
    EXPECT_NEAR(pos.z, row.move.z, 1e-4);
  }
  const Vec3 diagonal = StepFromOrigin(PadUp | PadLeft, 0);
  EXPECT_NEAR(VecLength(diagonal), 42.43f, 0.005f);
  EXPECT_NEAR(VecLength(diagonal), 30.0f * std::sqrt(2.0f), 1e-3);
}

TEST_F(PlayerTest, JumpComesFromThePressAndNotInCameraMode) {
  gGame.camTarget = Vec3{0, 400, 0};
  gGame.camEye = Vec3{0, 400, -1600};
  EXPECT_EQ(StepFromOrigin(PadJump, PadJump).y, 97.0f);
  EXPECT_EQ(gGame.player.mode, ActorMode::Jump);
  EXPECT_EQ(StepFromOrigin(PadJump, 0).y, 0.0f);  // held, not pressed
  EXPECT_EQ(gGame.player.mode, ActorMode::Stand);
  EXPECT_EQ(StepFromOrigin(PadJump | PadCamera, PadJump).y, 0.0f);
  EXPECT_EQ(gGame.player.mode, ActorMode::Stand);
}

// The camera step has not run before the first frame: eye and target are both the origin, the
// flattened view is zero and both directions come out as (-1, -1, -1).
TEST_F(PlayerTest, FirstFrameDirectionsAreMinusOnes) {
  struct Row {
    uint32_t held;
    Vec3 move;
  };
  const std::vector<Row> rows = {
      {PadUp, {-30, -30, -30}},
      {PadUp | PadLeft, {-60, -60, -60}},
      {PadUp | PadRight, {0, 0, 0}},
      {PadDown, {30, 30, 30}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.held);
    const Vec3 pos = StepFromOrigin(row.held, 0);
    EXPECT_EQ(pos.x, row.move.x);
    EXPECT_EQ(pos.y, row.move.y);
    EXPECT_EQ(pos.z, row.move.z);
  }
}

TEST_F(PlayerTest, WanderersPushThePlayerEvenInCameraMode) {
  gGame.camTarget = Vec3{0, 400, 0};
  gGame.camEye = Vec3{0, 400, -1600};
  gGame.wanderers[2].actor.pos = Vec3{0, 0, -100};
  const Vec3 pos = StepFromOrigin(PadCamera | PadUp, 0);
  EXPECT_NEAR(pos.x, 0.0f, 1e-4);
  EXPECT_NEAR(pos.z, 40.0f, 1e-4);
  EXPECT_EQ(gGame.player.mode, ActorMode::Run);
}

TEST_F(PlayerTest, SeparationChainsOverTheWanderersInOrder) {
  gGame.camTarget = Vec3{0, 400, 0};
  gGame.camEye = Vec3{0, 400, -1600};
  // Up moves the player to (0, 0, 30). Wanderer 0 sets it back to 400 from itself at
  // (0, 0, -360); wanderer 1 then sees the move as wanderer 0 left it.
  gGame.wanderers[0].actor.pos = Vec3{0, 0, -360};
  gGame.wanderers[1].actor.pos = Vec3{390, 0, 40};
  const Vec3 pos = StepFromOrigin(PadUp, 0);
  // After wanderer 0: (0, 0, 40). Wanderer 1 is 390 away from that: set at 400 from it.
  EXPECT_NEAR(pos.x, -10.0f, 1e-3);
  EXPECT_NEAR(pos.z, 40.0f, 1e-3);
}

}  // namespace
