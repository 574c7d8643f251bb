// Moving actors through small stages: walls, push-out, ceilings, floors, landing, ledges.
#include <vector>

#include "game_support.h"
#include "platform/platform_tools.h"

namespace {

// The tests load a small stage, build actors with MakeActor and pass each one a single move
// through ActorMove, then check position, mode, rise speed and animation. The actors live in a
// vector and are used by reference, so a test must reserve room for all of them before its first
// MakeActor call. Their models are deleted before the base class ends the world.
class ActorMoveTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadCharacter();
  }
  void TearDown() override {
    for (const Actor& a : actors_) deleteModel(a.model);
    GameTest::TearDown();
  }
  Actor& MakeActor(Vec3 pos, ActorMode mode, float riseSpeed) {
    actors_.emplace_back();
    Actor& actor = actors_.back();
    // ActorInit sets Stand mode and plays the stand animation, so the mode and speed have to be
    // written after it. The animation stays Stand whatever mode is asked for; a test that needs
    // another one calls ActorPlayAnim itself.
    ActorInit(&actor, pos);
    actor.mode = mode;
    actor.riseSpeed = riseSpeed;
    return actor;
  }
  std::vector<Actor> actors_;  // reserved so references stay valid
};

// A tolerance of 0 demands the exact value on each axis.
void ExpectPos(const Actor& actor, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actor.pos.x, expected.x, tolerance);
  EXPECT_NEAR(actor.pos.y, expected.y, tolerance);
  EXPECT_NEAR(actor.pos.z, expected.z, tolerance);
}

// The wall stands at x = 1000 facing -X over a floor at y = 0; the body's radius is 200.
TEST_F(ActorMoveTest, WallSlideStopAndPushOut) {
  LoadStage("game_wall.mqo");
  struct Row {
    const char* what;
    Vec3 start, move, expected;
  };
  // The body touches the wall while x is above 800. From 850, ten pushes of 5 reach 800; from
  // 850.01 the tenth leaves 800.01, still touching, so an eleventh ends at 795.01. From 950 the
  // limit of 16 pushes gives 950 - 80 = 870.
  const std::vector<Row> rows = {
      {"diagonal: slides by the part along the wall", {700, 0, 0}, {150, 0, 150}, {700, 0, 150}},
      {"head-on: stops at the start", {700, 0, 0}, {150, 0, 0}, {700, 0, 0}},
      {"free move short of the wall", {500, 0, 0}, {100, 0, 30}, {600, 0, 30}},
      {"standing in the wall: pushed out 5 at a time", {850, 0, 0}, {0, 0, 0}, {800, 0, 0}},
      {"deep in the wall: 16 pushes at most", {950, 0, 0}, {0, 0, 0}, {870, 0, 0}},
      // 0.01 is not moving: no slide, the push-out starts from 850.01 and needs 11 pushes.
      {"move.x 0.01 pushes out from the candidate", {850, 0, 0}, {0.01f, 0, 0}, {795.01f, 0, 0}},
      // 0.02 is moving: the head-on slide is zero, the push-out starts from the start.
      {"move.x 0.02 slides back to the start first", {850, 0, 0}, {0.02f, 0, 0}, {800, 0, 0}},
  };
  actors_.reserve(rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Actor& actor = MakeActor(row.start, ActorMode::Stand, 0);
    ActorMove(&actor, row.move);
    ExpectPos(actor, row.expected);
    // On the floor ActorMove keeps Stand even when the actor travels; ActorStep is what picks Run
    // from the move.
    EXPECT_EQ(actor.mode, ActorMode::Stand);
  }
}

TEST_F(ActorMoveTest, SlideKeepsTheVerticalPartOfTheMove) {
  LoadStage("game_wall.mqo");
  actors_.reserve(1);
  // At 1500 the floor is far out of reach, so the fall cannot end in a landing and only the wall
  // acts on the move.
  Actor& actor = MakeActor({700, 1500, 0}, ActorMode::Jump, -12);
  ActorMove(&actor, {150, -12, 150});
  ExpectPos(actor, {700, 1488, 150});
  EXPECT_EQ(actor.mode, ActorMode::Jump);
}

// Floor at y = 0; a ceiling at y = 800 over x, z in [-1000, 1000].
TEST_F(ActorMoveTest, CeilingAndFloorProbes) {
  LoadStage("game_ceiling.mqo");
  struct Row {
    const char* what;
    Vec3 start;
    ActorMode mode;
    float rise;
    Vec3 move;
    float expectedY;
    ActorMode expectedMode;
    float expectedRise;
  };
  // The first row ends with the ceiling 800 - 100 = 700 above the feet. The last row moves the
  // feet to 770, and the floor probe also looks above them, so the slab at 800 wins over the floor
  // at 0. In the 41 row only the speed changes: the height stays 41 until a later move.
  const std::vector<Row> rows = {
      {"rising at 40 into the ceiling: head under it, speed turned down",
       {0, 100, 0},
       ActorMode::Jump,
       40,
       {0, 40, 0},
       100,
       ActorMode::Jump,
       -40},
      {"rising in the open: no floor test",
       {2000, 0.5f, 0},
       ActorMode::Jump,
       2,
       {0, 2, 0},
       2.5f,
       ActorMode::Jump,
       2},
      {"jump at speed 0 within 1 of the floor: lands",
       {2000, 0.5f, 0},
       ActorMode::Jump,
       0,
       {0, 0, 0},
       0,
       ActorMode::Stand,
       0},
      {"jump at speed 0 more than 1 above: goes on",
       {2000, 1.5f, 0},
       ActorMode::Jump,
       0,
       {0, 0, 0},
       1.5f,
       ActorMode::Jump,
       0},
      {"standing 40 above the floor: snaps down",
       {2000, 40, 0},
       ActorMode::Stand,
       0,
       {0, 0, 0},
       0,
       ActorMode::Stand,
       0},
      {"standing 41 above the floor: falls with a hop",
       {2000, 41, 0},
       ActorMode::Stand,
       0,
       {0, 0, 0},
       41,
       ActorMode::Jump,
       20},
      {"running with the floor 650 above the feet: lifted onto it",
       {2000, -650, 0},
       ActorMode::Run,
       0,
       {0, 0, 0},
       0,
       ActorMode::Run,
       0},
      {"falling through the ceiling slab: lands on its top side",
       {0, 790, 0},
       ActorMode::Jump,
       -20,
       {0, -20, 0},
       800,
       ActorMode::Stand,
       0},
  };
  actors_.reserve(rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Actor& actor = MakeActor(row.start, row.mode, row.rise);
    // The running actor still has the stand animation from MakeActor, so an unchanged animation
    // shows that ActorMove did not start Run.
    const ActorAnim animBefore = MainAnim(actor);
    ActorMove(&actor, row.move);
    EXPECT_NEAR(actor.pos.y, row.expectedY, 1e-3);
    EXPECT_EQ(actor.mode, row.expectedMode);
    EXPECT_EQ(actor.riseSpeed, row.expectedRise);
    if (row.mode != ActorMode::Jump && row.expectedMode != ActorMode::Jump) {
      EXPECT_EQ(MainAnim(actor), animBefore);  // a floor hit starts no animation
    }
  }
}

TEST_F(ActorMoveTest, LandingRunsOnlyWhenMovingMoreThanOneHundredth) {
  LoadStage("game_floor.mqo");
  struct Row {
    float moveX, moveZ;
    ActorMode expectedMode;
    ActorAnim expectedAnim;
  };
  // Each axis is compared by its absolute value. The move (-0.01, 0.01) is about 0.014 long, yet
  // it counts as standing because neither axis exceeds 0.01.
  const std::vector<Row> rows = {
      {0.01f, 0, ActorMode::Stand, ActorAnim::Stand},
      {-0.01f, 0.01f, ActorMode::Stand, ActorAnim::Stand},
      {0.011f, 0, ActorMode::Run, ActorAnim::Run},
      {0, -0.02f, ActorMode::Run, ActorAnim::Run},
      {0, 0, ActorMode::Stand, ActorAnim::Stand},
  };
  actors_.reserve(rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.moveX << ", " << row.moveZ);
    Actor& actor = MakeActor({0, 2, 0}, ActorMode::Jump, -3);
    // Starting Fall sets the mix to 0, so the 1 checked below can only come from the landing.
    ActorPlayAnim(&actor, ActorAnim::Fall);
    // The move takes the feet from 2 to -1, and the floor hit sets them to exactly 0.
    ActorMove(&actor, {row.moveX, -3, row.moveZ});
    EXPECT_EQ(actor.pos.y, 0.0f);
    EXPECT_EQ(actor.riseSpeed, 0.0f);
    EXPECT_EQ(actor.mode, row.expectedMode);
    EXPECT_EQ(MainAnim(actor), row.expectedAnim);
    EXPECT_EQ(actor.animMix, 1.0f);  // no cross-fade on landing
    EXPECT_EQ(getAttachedAnim(actor.model, actor.animFade), AnimNumber(ActorAnim::Fall));
  }
}

TEST_F(ActorMoveTest, WalkingOffALedgeHopsAndFalls) {
  LoadStage("game_ledge.mqo");  // the floor ends at x = 2000
  actors_.reserve(1);
  Actor& actor = MakeActor({1990, 0, 0}, ActorMode::Run, 0);
  // The move ends 20 beyond the edge. The height is still 0 after this call, because the hop only
  // sets the rise speed for later moves.
  ActorMove(&actor, {30, 0, 0});
  ExpectPos(actor, {2020, 0, 0});
  EXPECT_EQ(actor.mode, ActorMode::Jump);
  EXPECT_EQ(actor.riseSpeed, 20.0f);
  EXPECT_EQ(MainAnim(actor), ActorAnim::Fall);
  EXPECT_EQ(actor.animMix, 0.0f);  // cross-faded
}

// With no floor polygon near, the actor keeps its mode; at the ledge, floor is near but not
// underfoot, and the actor falls.
TEST_F(ActorMoveTest, NoFloorsNearLeavesModeAndSpeed) {
  struct Row {
    const char* stage;
    ActorMode mode;
    float rise;
    Vec3 move;
  };
  const std::vector<Row> rows = {
      {"game_pillar.mqo", ActorMode::Run, 0, {30, 0, 0}},     // a wall only, not in the way
      {"game_pillar.mqo", ActorMode::Jump, -5, {30, -5, 0}},  // no landing either
      {nullptr, ActorMode::Run, 0, {30, 0, 0}},               // no stage at all
      {nullptr, ActorMode::Jump, 7, {0, 7, 30}},
  };
  actors_.reserve(rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stage ? row.stage : "no stage");
    // LoadStage overwrites the stage handle, so the previous row's stage is deleted first. The -1
    // is what the rows without a stage run with.
    deleteModel(gGame.stageModel);
    gGame.stageModel = -1;
    if (row.stage) LoadStage(row.stage);
    Actor& actor = MakeActor({0, 0, 0}, row.mode, row.rise);
    const ActorAnim animBefore = MainAnim(actor);
    ActorMove(&actor, row.move);
    // The actor starts at the origin, so its position must equal the move exactly.
    ExpectPos(actor, row.move, 0);
    EXPECT_EQ(actor.mode, row.mode);
    EXPECT_EQ(actor.riseSpeed, row.rise);
    EXPECT_EQ(MainAnim(actor), animBefore);
  }
}

// 2048 small walls (or floors) near the actor come first in polygon order; one more polygon,
// the one that matters, comes last and is ignored only when it is beyond the 2048th.
std::vector<Triangle> Fillers(int count, bool walls) {
  std::vector<Triangle> t;
  for (int i = 0; i < count; ++i) {
    // The fillers form rows of 64, spaced 10 apart. For 2048 of them a runs from -320 to 310 and b
    // from 0 to 310.
    const float a = -320.0f + 10.0f * (i % 64);
    const float b = 10.0f * (i / 64);
    if (walls) {
      // All corners share x = -600, well beyond the body's radius of 200 from an actor at the
      // origin, so these walls use up places without pushing.
      t.push_back({{{-600, b + 10, a}, {-600, b + 15, a}, {-600, b + 10, a + 5}}});
    } else {
      // The last row reaches only x = -335, so no filler lies under an actor at the origin.
      t.push_back({{{-650 + b, 0, a}, {-645 + b, 0, a}, {-650 + b, 0, a + 5}}});
    }
  }
  return t;
}

TEST_F(ActorMoveTest, OnlyTheFirst2048WallsTakePart) {
  actors_.reserve(2);
  // After 2047 fillers the added polygon is the 2048th and still counts; after 2048 it is the
  // 2049th and is dropped.
  for (int fillers : {2047, 2048}) {
    SCOPED_TRACE(fillers);
    std::vector<Triangle> stage = Fillers(fillers, true);
    stage.push_back({{{150, -500, -1000}, {150, -500, 1000}, {150, 2000, 0}}});  // faces -X
    deleteModel(gGame.stageModel);
    LoadStageFile(WriteStage("game_wall_cap.mqo", stage));
    Actor& actor = MakeActor({0, 0, 0}, ActorMode::Stand, 0);
    ActorMove(&actor, {0, 0, 0});
    // The wall at 150 overlaps the body by 50, which ten pushes of 5 clear, ending at -50.
    EXPECT_EQ(actor.pos.x, fillers == 2047 ? -50.0f : 0.0f);
  }
}

TEST_F(ActorMoveTest, OnlyTheFirst2048FloorsTakePart) {
  actors_.reserve(2);
  for (int fillers : {2047, 2048}) {
    SCOPED_TRACE(fillers);
    std::vector<Triangle> stage = Fillers(fillers, false);
    // In x and z this triangle covers the origin: its long edge runs along x + z = 300.
    stage.push_back({{{-300, 0, -300}, {-300, 0, 600}, {600, 0, -300}}});
    deleteModel(gGame.stageModel);
    LoadStageFile(WriteStage("game_floor_cap.mqo", stage));
    Actor& actor = MakeActor({0, 0, 0}, ActorMode::Stand, 0);
    ActorMove(&actor, {0, 0, 0});
    // When the added floor is dropped, the fillers are still near but none is underfoot, so the
    // actor falls with the hop speed of 20.
    EXPECT_EQ(actor.mode, fillers == 2047 ? ActorMode::Stand : ActorMode::Jump);
    EXPECT_EQ(actor.riseSpeed, fillers == 2047 ? 0.0f : 20.0f);
  }
}

TEST_F(ActorMoveTest, ModelIsPlacedWhereTheActorEnds) {
  LoadStage("game_wall.mqo");
  actors_.reserve(1);
  Actor& actor = MakeActor({700, 0, 0}, ActorMode::Run, 0);
  // The slide ends at (700, 0, 150), which is neither the start nor the requested (850, 0, 150),
  // so a model placed at either of those would fail.
  ActorMove(&actor, {150, 0, 150});
  const mirage::ModelInstance* instance = mirage::modelFromHandle(actor.model);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->position.x, actor.pos.x);
  EXPECT_EQ(instance->position.y, actor.pos.y);
  EXPECT_EQ(instance->position.z, actor.pos.z);
}

}  // namespace
