// The actor record's animation cross-fade, loop rules and turning.
#include <cmath>
#include <vector>

#include "game_support.h"
#include "platform/platform_tools.h"

namespace {

// Each test drives one actor through ActorAnimStep, ActorPlayAnim or ActorTurnStep, then compares
// the actor's own fields with the state of its live model instance. The base SetUp must run first
// because it replaces the whole game state, and the character must be loaded before ActorInit
// gives the actor its model. Teardown goes the other way: the actor's model is deleted before the
// base class ends the world.
class ActorAnimTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadCharacter();
    ActorInit(&actor_, Vec3{10, 20, 30});
  }
  void TearDown() override {
    deleteModel(actor_.model);
    GameTest::TearDown();
  }
  const mirage::Attachment& Slot(int index) {
    mirage::ModelInstance* instance = mirage::modelFromHandle(actor_.model);
    EXPECT_NE(instance, nullptr);
    return instance->attachments.at(index);
  }
  Actor actor_{};
};

TEST_F(ActorAnimTest, InitPlaysStandAtFullWeightAtOnce) {
  EXPECT_NE(actor_.model, -1);
  // The actor plays on a model handle of its own, not the shared character's, which is why
  // TearDown deletes it separately.
  EXPECT_NE(actor_.model, gGame.actorModel);
  EXPECT_FLOAT_EQ(actor_.pos.y, 20);
  EXPECT_EQ(actor_.faceDir.x, 1.0f);
  EXPECT_EQ(actor_.faceDir.z, 0.0f);
  EXPECT_EQ(actor_.yaw, 0.0f);
  EXPECT_EQ(actor_.mode, ActorMode::Stand);
  EXPECT_EQ(actor_.animMain, 0);
  EXPECT_EQ(MainAnim(actor_), ActorAnim::Stand);
  EXPECT_EQ(actor_.animFade, -1);
  // With nothing fading, the mix starts at 1; ActorPlayAnim, by contrast, starts it at 0.
  EXPECT_EQ(actor_.animMix, 1.0f);
  EXPECT_EQ(actor_.animMainTime, 0.0f);
}

// Stand (length 1000) plays three steps, then Run (length 1000) takes over. The main
// animation wraps when it reaches its length; the fading one shows its full length for one
// step and wraps the next.
TEST_F(ActorAnimTest, CrossFadeOverTenStepsWithBothWrapRules) {
  for (int i = 0; i < 3; ++i) ActorAnimStep(&actor_);
  EXPECT_EQ(actor_.animMainTime, 750.0f);
  ActorPlayAnim(&actor_, ActorAnim::Run);
  // The old main animation keeps its slot and its time of 750 and only changes role; Run takes the
  // next slot.
  EXPECT_EQ(actor_.animFade, 0);
  EXPECT_EQ(actor_.animFadeTime, 750.0f);
  EXPECT_EQ(actor_.animMain, 1);
  EXPECT_EQ(MainAnim(actor_), ActorAnim::Run);
  EXPECT_EQ(actor_.animMix, 0.0f);

  struct Row {
    float mix, mainTime, fadeTime;
  };
  // Each step adds 250. The main time goes 750 + 250 = 1000 and shows 0 at once, while the fading
  // time shows 1000 first and then 1000 + 250 - 1000 = 250.
  const std::vector<Row> rows = {
      {0.1f, 250, 1000}, {0.2f, 500, 250}, {0.3f, 750, 500}, {0.4f, 0, 750},
      {0.5f, 250, 1000}, {0.6f, 500, 250}, {0.7f, 750, 500}, {0.8f, 0, 750},
      {0.9f, 250, 1000}, {1.0f, 500, 250}, {1.0f, 750, 500},
  };
  for (size_t step = 0; step < rows.size(); ++step) {
    ActorAnimStep(&actor_);
    SCOPED_TRACE(step + 1);
    EXPECT_NEAR(actor_.animMix, rows[step].mix, 1e-6);
    // The bound is strict because the fading slot's weight is 1 - mix, which would turn negative
    // above 1.
    EXPECT_LE(actor_.animMix, 1.0f);
    EXPECT_EQ(actor_.animMainTime, rows[step].mainTime);
    EXPECT_EQ(actor_.animFadeTime, rows[step].fadeTime);
    EXPECT_EQ(Slot(1).time, rows[step].mainTime);
    EXPECT_EQ(Slot(0).time, rows[step].fadeTime);
    EXPECT_EQ(Slot(1).weight, actor_.animMix);
    EXPECT_EQ(Slot(0).weight, 1.0f - actor_.animMix);
  }
  EXPECT_EQ(actor_.animMix, 1.0f);  // complete on the 10th step, exactly 1
  // The faded-out animation stays attached at weight 0.
  EXPECT_EQ(actor_.animFade, 0);
  EXPECT_TRUE(Slot(0).used);
  EXPECT_EQ(Slot(0).weight, 0.0f);
}

TEST_F(ActorAnimTest, SecondSwitchDropsTheFadingAnimationAndRestartsTheFade) {
  ActorPlayAnim(&actor_, ActorAnim::Run);
  for (int i = 0; i < 3; ++i) ActorAnimStep(&actor_);
  EXPECT_NEAR(actor_.animMix, 0.3f, 1e-6);
  ActorPlayAnim(&actor_, ActorAnim::Jump);
  // Stand's slot 0 was freed and is reused for Jump; Run fades out from where it was.
  EXPECT_EQ(actor_.animMain, 0);
  EXPECT_EQ(MainAnim(actor_), ActorAnim::Jump);
  EXPECT_EQ(actor_.animFade, 1);
  EXPECT_EQ(getAttachedAnim(actor_.model, 1), AnimNumber(ActorAnim::Run));
  EXPECT_EQ(actor_.animFadeTime, 750.0f);
  // Run had only reached weight 0.3, but as the fading animation it now gets 1 - mix, so the next
  // step shows it at 0.9.
  EXPECT_EQ(actor_.animMix, 0.0f);
  EXPECT_EQ(getAttachedAnim(actor_.model, 2), -1);  // never more than two attached
}

TEST_F(ActorAnimTest, AnimationWithoutLengthStaysAtTimeZero) {
  ActorPlayAnim(&actor_, ActorAnim{5});  // a single key: total length 0
  // If the fixture gave this animation a length, the zero times below would prove nothing, so the
  // test stops here.
  ASSERT_EQ(getAnimTotalTime(actor_.model, actor_.animMain), 0.0f);
  for (int i = 0; i < 3; ++i) {
    ActorAnimStep(&actor_);
    EXPECT_EQ(actor_.animMainTime, 0.0f);
  }
  // The fading role has its own wrap rule, so a zero length has to hold there too.
  ActorPlayAnim(&actor_, ActorAnim::Stand);  // now it fades out
  ActorAnimStep(&actor_);
  EXPECT_EQ(actor_.animFadeTime, 0.0f);
  EXPECT_EQ(actor_.animMainTime, 250.0f);
}

TEST_F(ActorAnimTest, TurnTable) {
  struct Row {
    const char* what;
    float startYaw;
    Vec3 faceDir;
    std::vector<float> yaws;  // after each step
  };
  // From 2 to -3 the difference is -5, so the short way is +1.283. The first step of 0.2 gives
  // 2.2, stored as 2.2 - 2 pi = -4.083, and the yaw then climbs towards -3 from below.
  const float toMinus3 = -3.0f - (2 * Pi - 5.0f - 0.2f);
  // The target is atan2 of faceDir.x and faceDir.z, so the sign of a zero x decides between pi and
  // -pi when z is -1.
  const std::vector<Row> rows = {
      {"at rest after init, toward +X in 8 steps",
       0.0f,
       {1, 0, 0},
       {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f, Pi / 2, Pi / 2}},
      {"within 0.2: closed in one step", 0.1f, {std::sin(0.25f), 0, std::cos(0.25f)}, {0.25f}},
      {"short way across the back, unreduced",
       2.0f,
       {std::sin(-3.0f), 0, std::cos(-3.0f)},
       {toMinus3, toMinus3 + 0.2f, toMinus3 + 0.4f}},
      {"exactly pi: not wrapped, turns positive", 0.0f, {0, 0, -1}, {0.2f, 0.4f}},
      {"exactly -pi: turns negative", 0.0f, {-0.0f, 0, -1}, {-0.2f, -0.4f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    actor_.yaw = row.startYaw;
    actor_.faceDir = row.faceDir;
    for (float expected : row.yaws) {
      ActorTurnStep(&actor_);
      EXPECT_NEAR(actor_.yaw, expected, 2e-6);
      const mirage::ModelInstance* instance = mirage::modelFromHandle(actor_.model);
      ASSERT_NE(instance, nullptr);
      EXPECT_EQ(instance->rotation.x, 0.0f);
      EXPECT_EQ(instance->rotation.y, actor_.yaw + Pi);  // never the yaw itself
      EXPECT_EQ(instance->rotation.z, 0.0f);
    }
  }
}

TEST_F(ActorAnimTest, TurnLandsExactlyOnTheTarget) {
  // Seven steps of 0.2 reach 1.4; the eighth must set the target itself, as adding the remainder
  // could miss it by a rounding error.
  for (int i = 0; i < 8; ++i) ActorTurnStep(&actor_);
  EXPECT_EQ(actor_.yaw, MathAtan2F(1.0f, 0.0f));
  EXPECT_EQ(actor_.yaw, 1.57079637f);  // the float nearest pi/2
}

}  // namespace
