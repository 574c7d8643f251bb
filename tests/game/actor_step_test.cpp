// One actor step: the mode machine, gravity, the fall animation and the hips pin.
#include <vector>

#include "game_support.h"
#include "platform/platform_tools.h"

namespace {

class ActorStepTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadCharacter();
    LoadStage("game_floor.mqo");
  }
  void TearDown() override {
    for (const Actor& a : actors_) deleteModel(a.model);
    GameTest::TearDown();
  }
  Actor& MakeActor(Vec3 pos) {
    actors_.emplace_back();
    ActorInit(&actors_.back(), pos);
    return actors_.back();
  }
  std::vector<Actor> actors_;
};

struct JumpTrace {
  std::vector<float> rise;    // vertical move of each step
  std::vector<ActorAnim> mainAnim;  // main animation after each step
  int landedAfter = 0;        // steps until the actor stood again
};

JumpTrace FreeJump(Actor& actor, bool holdJump) {
  JumpTrace trace;
  for (int step = 1; step <= 200 && trace.landedAfter == 0; ++step) {
    const float before = actor.pos.y;
    ActorStep(&actor, Vec3{0, 0, 0}, step == 1 || holdJump ? 1 : 0);
    trace.rise.push_back(actor.pos.y - before);
    trace.mainAnim.push_back(MainAnim(actor));
    if (actor.mode != ActorMode::Jump) trace.landedAfter = step;
  }
  return trace;
}

TEST_F(ActorStepTest, FreeJumpRisesBy97Then94DownTo1ThenFalls) {
  actors_.reserve(2);
  Actor& actor = MakeActor({0, 0, 0});
  const JumpTrace trace = FreeJump(actor, false);
  ASSERT_GE(trace.rise.size(), 40u);
  float total = 0;
  for (int step = 1; step <= 33; ++step) {
    EXPECT_EQ(trace.rise[step - 1], 100.0f - 3 * step) << "step " << step;
    EXPECT_EQ(trace.mainAnim[step - 1], ActorAnim::Jump) << "step " << step;
    total += trace.rise[step - 1];
  }
  EXPECT_EQ(total, 1617.0f);
  EXPECT_EQ(trace.rise[33], -2.0f);
  EXPECT_EQ(trace.mainAnim[33], ActorAnim::Fall);  // starts in the 34th step
  EXPECT_EQ(trace.rise[34], -5.0f);
  EXPECT_EQ(trace.rise[35], -8.0f);
  EXPECT_EQ(trace.mainAnim[35], ActorAnim::Fall);  // once only
  EXPECT_GT(trace.landedAfter, 34);
  EXPECT_EQ(actor.pos.y, 0.0f);
  EXPECT_EQ(actor.mode, ActorMode::Stand);
  EXPECT_EQ(MainAnim(actor), ActorAnim::Stand);

  // Asking again and again while airborne changes nothing: there is no second jump.
  Actor& again = MakeActor({0, 0, 0});
  const JumpTrace held = FreeJump(again, true);
  EXPECT_EQ(held.rise, trace.rise);
  EXPECT_EQ(held.landedAfter, trace.landedAfter);
}

TEST_F(ActorStepTest, MovingJumpTurnsButDoesNotRun) {
  actors_.reserve(1);
  Actor& actor = MakeActor({0, 0, 0});
  ActorStep(&actor, Vec3{0, 0, 30}, 1);
  EXPECT_EQ(actor.mode, ActorMode::Jump);
  EXPECT_EQ(MainAnim(actor), ActorAnim::Jump);
  EXPECT_EQ(actor.faceDir.x, 0.0f);
  EXPECT_EQ(actor.faceDir.z, 1.0f);
  EXPECT_EQ(actor.pos.y, 97.0f);
  EXPECT_EQ(actor.pos.z, 30.0f);
}

TEST_F(ActorStepTest, MovingTestAndJumpValue) {
  struct Row {
    const char* what;
    ActorMode startMode;
    Vec3 move;
    int jump;
    ActorMode expectedMode;
    Vec3 expectedFace;
  };
  const std::vector<Row> rows = {
      {"0.001 is not moving",
       ActorMode::Stand,
       {0.001f, 0, -0.001f},
       0,
       ActorMode::Stand,
       {1, 0, 0}},
      {"beyond 0.001 runs", ActorMode::Stand, {0.0011f, 0, 0}, 0, ActorMode::Run, {1, 0, 0}},
      {"a run stops", ActorMode::Run, {0, 0, 0}, 0, ActorMode::Stand, {1, 0, 0}},
      {"a run goes on and turns", ActorMode::Run, {-30, 0, 0}, 0, ActorMode::Run, {-1, 0, 0}},
      {"a y-only move counts as moving",
       ActorMode::Stand,
       {0, 0.002f, 0},
       0,
       ActorMode::Run,
       {0, 1, 0}},
      {"jump 2 is no request", ActorMode::Stand, {0, 0, 0}, 2, ActorMode::Stand, {1, 0, 0}},
  };
  actors_.reserve(rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Actor& actor = MakeActor({0, 0, 0});
    if (row.startMode == ActorMode::Run) {
      ActorPlayAnim(&actor, ActorAnim::Run);
      actor.mode = ActorMode::Run;
    }
    ActorStep(&actor, row.move, row.jump);
    EXPECT_EQ(actor.mode, row.expectedMode);
    EXPECT_EQ(MainAnim(actor),
              row.expectedMode == ActorMode::Run ? ActorAnim::Run : ActorAnim::Stand);
    EXPECT_NEAR(actor.faceDir.x, row.expectedFace.x, 1e-6);
    EXPECT_NEAR(actor.faceDir.y, row.expectedFace.y, 1e-6);
    EXPECT_NEAR(actor.faceDir.z, row.expectedFace.z, 1e-6);
    EXPECT_EQ(actor.pos.y, 0.0f);
  }
}

TEST_F(ActorStepTest, PushedStandingActorRuns) {
  actors_.reserve(2);
  Actor& actor = MakeActor({0, 0, 100});
  Actor& other = MakeActor({0, 0, 0});
  Vec3 move{0, 0, 0};
  ActorSeparate(&actor, move, &other);
  ActorStep(&actor, move, 0);
  EXPECT_EQ(actor.mode, ActorMode::Run);
  EXPECT_EQ(MainAnim(actor), ActorAnim::Run);
  EXPECT_NEAR(actor.faceDir.z, 1.0f, 1e-6);
  EXPECT_NEAR(actor.pos.z, 140.0f, 1e-3);
}

// The run animation carries the hips from (0, 50, 0) to (400, 50, 300); stand holds them at
// (0, 50, 0). The pin keeps X and Y from the pose of the previous step and zeroes Z.
TEST_F(ActorStepTest, HipsPinHoldsThePreviousPoseWithoutForwardTravel) {
  actors_.reserve(1);
  Actor& actor = MakeActor({0, 0, 0});
  struct Row {
    float hipsX;  // blended pose of the previous step: run weight times its x at its time
  };
  // Step 1 reads stand alone; step 2 run at 250 (x 100) with weight 0.1; step 3 run at 500
  // (x 200) with weight 0.2; step 4 run at 750 (x 300) with weight 0.3.
  const std::vector<Row> rows = {{0}, {10}, {40}, {90}};
  for (size_t step = 0; step < rows.size(); ++step) {
    SCOPED_TRACE(step + 1);
    ActorStep(&actor, Vec3{30, 0, 0}, 0);
    const Mat4 pinned = getFrameLocalMatrix(actor.model, 2);
    EXPECT_NEAR(pinned.m[3][0], rows[step].hipsX, 1e-3);
    EXPECT_NEAR(pinned.m[3][1], 50.0f, 1e-3);
    EXPECT_EQ(pinned.m[3][2], 0.0f);
  }
  // Standing still keeps the pin too.
  ActorStep(&actor, Vec3{0, 0, 0}, 0);
  const mirage::ModelInstance* instance = mirage::modelFromHandle(actor.model);
  ASSERT_NE(instance, nullptr);
  ASSERT_GT(instance->hasUserMatrix.size(), 2u);
  EXPECT_TRUE(instance->hasUserMatrix[2]);
  EXPECT_EQ(getFrameLocalMatrix(actor.model, 2).m[3][2], 0.0f);
}

}  // namespace
