// Animation attachments, key interpolation, blending, frame overrides and placement.
#include <gtest/gtest.h>

#include <cmath>

#include "model_test_support.h"
#include "platform/model/model_data.h"

namespace mirage {
namespace {

using test::matNear;

// The row-vector matrix of a rotation key (w, x, y, z): the column-vector rotation matrix of
// the quaternion written out row by row, followed by scale s and translation t.
Mat4 keyed(float w, float x, float y, float z, Vec3 t, float s = 1) {
  const float n = std::sqrt(w * w + x * x + y * y + z * z);
  w /= n, x /= n, y /= n, z /= n;
  Mat4 m = {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), 0},
             {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x), 0},
             {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y), 0},
             {t.x, t.y, t.z, 1}}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[r][c] *= s;
  return m;
}

Mat4 worldOf(int model, int frame) {
  std::vector<Mat4> worlds;
  modelFrameWorlds(*modelFromHandle(model), worlds);
  return worlds.at(frame);
}

class Blend : public ::testing::Test {
 protected:
  enum { kRoot = 0, kArm = 1, kStill = 2 };
  enum { kSlide = 0, kLift = 1, kWave = 2 };
  void SetUp() override {
    model = loadModel(test::fixture("model_blend.x").c_str());
    ASSERT_GT(model, 0);
  }
  void TearDown() override { deleteModel(model); }
  int model = -1;
};

TEST_F(Blend, KeysInterpolateAndClamp) {
  const int slide = attachAnim(model, kSlide, -1, 1);
  ASSERT_EQ(slide, 0);
  EXPECT_EQ(getAnimTotalTime(model, slide), 30.0f);
  // A new attachment plays from 0, before Slide's first key at 10: the first key holds.
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), keyed(1, 0, 0, 0, {0, 0, 0}), 1e-6f));
  // Halfway: position halfway, rotation halfway along the arc (45 degrees about Y).
  setAnimTime(model, slide, 20);
  const float h = std::cos(3.14159265f / 8), k = std::sin(3.14159265f / 8);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), keyed(h, 0, k, 0, {10, 0, 0}), 1e-5f));
  // Past the end the play position is clamped to the total: the last key.
  setAnimTime(model, slide, 1000);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm),
                      keyed(0.70710678f, 0, 0.70710678f, 0, {20, 0, 0}), 1e-5f));
  setAnimTime(model, slide, -5);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), keyed(1, 0, 0, 0, {0, 0, 0}), 1e-6f));
  // Matrix keys, with the frame reference after the keys (Slide, which does not animate
  // Still, is weighted out so as not to bring in Still's default).
  const int wave = attachAnim(model, kWave, -1, 1);
  setAnimBlend(model, slide, 0);
  setAnimTime(model, wave, 5);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kStill), keyed(1, 0, 0, 0, {0, 14, 0}), 1e-5f));
}

TEST_F(Blend, WeightsBlendTranslationRotationAndScale) {
  const int slide = attachAnim(model, kSlide, -1, 1);
  const int lift = attachAnim(model, kLift, -1, 1);
  setAnimTime(model, slide, 30);  // (20,0,0), 90 degrees about Y, scale 1 (Arm's own)
  setAnimBlend(model, slide, 0.3f);
  setAnimBlend(model, lift, 0.7f);  // (0,10,0), identity written as (-1,0,0,0), scale 2
  // Sign-aligned: -(-1,0,0,0) joins (0.707,0,0.707,0) on the short way.
  const float c = 0.70710678f;
  const Mat4 expected =
      keyed(0.3f * c + 0.7f, 0, 0.3f * c, 0, {0.3f * 20, 0.7f * 10, 0}, 0.3f + 0.7f * 2);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), expected, 1e-5f));

  // Weight 0 contributes nothing: Slide alone, exactly.
  setAnimBlend(model, lift, 0);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), keyed(c, 0, c, 0, {20, 0, 0}), 1e-5f));
  // No weight anywhere: the frame's default.
  setAnimBlend(model, slide, 0);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), keyed(1, 0, 0, 0, {5, 0, 0}), 0));
}

TEST_F(Blend, AnAttachmentThatDoesNotAnimateAFrameGivesItsDefault) {
  const int slide = attachAnim(model, kSlide, -1, 1);
  const int wave = attachAnim(model, kWave, -1, 1);  // animates Still only
  setAnimTime(model, slide, 30);
  setAnimBlend(model, slide, 0.5f);
  setAnimBlend(model, wave, 0.5f);
  // Arm: half Slide's last key, half Arm's default (5,0,0) with no rotation.
  const float c = 0.70710678f;
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm),
                      keyed(0.5f * c + 0.5f, 0, 0.5f * c, 0, {12.5f, 0, 0}), 1e-5f));
  // Root is animated by nobody: its default, whatever the weights.
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kRoot), MatIdentity(), 0));
}

TEST_F(Blend, UserMatrixOverridesUntilReset) {
  const int slide = attachAnim(model, kSlide, -1, 1);
  setAnimTime(model, slide, 20);
  const Mat4 pose = getFrameLocalMatrix(model, kArm);
  Mat4 pinned = pose;
  pinned.m[3][2] = 0;
  pinned.m[3][0] = 99;
  EXPECT_EQ(setFrameUserMatrix(model, kArm, pinned), 0);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), pinned, 0));
  EXPECT_TRUE(matNear(worldOf(model, kArm), pinned, 0));  // drawing uses it too
  setAnimTime(model, slide, 30);                          // the override ignores the animation
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), pinned, 0));
  EXPECT_EQ(resetFrameUserMatrix(model, kArm), 0);
  setAnimTime(model, slide, 20);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), pose, 0));
  // Frames the model lacks are refused.
  EXPECT_EQ(setFrameUserMatrix(model, 3, pinned), -1);
  EXPECT_EQ(resetFrameUserMatrix(model, -1), -1);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, 3), MatIdentity(), 0));
}

TEST_F(Blend, AttachSlotsAreReusedLowestFirst) {
  EXPECT_EQ(attachAnim(model, kSlide, -1, 1), 0);
  EXPECT_EQ(attachAnim(model, kLift, -1, 1), 1);
  EXPECT_EQ(attachAnim(model, kWave, -1, 1), 2);
  EXPECT_EQ(detachAnim(model, 1), 0);
  EXPECT_EQ(getAttachedAnim(model, 1), -1);
  EXPECT_EQ(getAnimTotalTime(model, 1), -1.0f);
  EXPECT_EQ(detachAnim(model, 0), 0);
  EXPECT_EQ(attachAnim(model, kWave, -1, 1), 0);
  EXPECT_EQ(attachAnim(model, kSlide, -1, 1), 1);
  EXPECT_EQ(attachAnim(model, kLift, -1, 1), 3);
  EXPECT_EQ(getAttachedAnim(model, 0), kWave);
  EXPECT_EQ(getAttachedAnim(model, 3), kLift);
  // A reused slot starts afresh: time 0, weight 1 (the two Waves alone set Still's pose).
  EXPECT_EQ(getAnimTotalTime(model, 1), 30.0f);
  setAnimBlend(model, 1, 0);
  setAnimBlend(model, 3, 0);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kStill), keyed(1, 0, 0, 0, {0, 9, 0}), 1e-5f));

  // Refusals.
  EXPECT_EQ(attachAnim(model, 3, -1, 1), -1);
  EXPECT_EQ(attachAnim(model, -1, -1, 1), -1);
  EXPECT_EQ(attachAnim(-1, 0, -1, 1), -1);
  EXPECT_EQ(attachAnim(model, 0, 12345, 1), -1);  // no such source model
  EXPECT_EQ(detachAnim(model, 7), -1);
  EXPECT_EQ(setAnimTime(model, 2, 1), 0);
  EXPECT_EQ(setAnimBlend(model, 9, 1), -1);
}

TEST_F(Blend, DuplicatesShareDataButNotState) {
  const int copy = duplicateModel(model);
  ASSERT_GT(copy, 0);
  EXPECT_EQ(modelFromHandle(copy)->data, modelFromHandle(model)->data);
  const int slide = attachAnim(copy, kSlide, -1, 1);
  setAnimTime(copy, slide, 30);
  setModelPosition(copy, {1, 2, 3});
  setFrameUserMatrix(copy, kStill, MatScaling({3, 3, 3}));
  EXPECT_EQ(getAttachedAnim(model, slide), -1);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), keyed(1, 0, 0, 0, {5, 0, 0}), 0));
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kStill), keyed(1, 0, 0, 0, {0, 7, 0}, 2), 0));
  EXPECT_TRUE(matNear(worldOf(model, kRoot), MatIdentity(), 0));
  // Deleting the original leaves the duplicate working; a deleted handle is refused.
  EXPECT_EQ(deleteModel(model), 0);
  EXPECT_EQ(deleteModel(model), -1);
  EXPECT_EQ(duplicateModel(model), -1);
  EXPECT_TRUE(matNear(worldOf(copy, kRoot), MatTranslation({1, 2, 3}), 0));
  model = copy;
}

TEST_F(Blend, AnimationFromAnotherModelMatchedByFrameName) {
  // The hierarchy fixture has no animations and other frame names: nothing to take.
  const int other = loadModel(test::fixture("model_hierarchy.mqo").c_str());
  ASSERT_GT(other, 0);
  EXPECT_EQ(attachAnim(other, 0, -1, 1), -1);
  EXPECT_EQ(attachAnim(model, 0, other, 1), -1);
  // Slide taken from another instance of the blend model drives our Arm by name.
  const int source = loadModel(test::fixture("model_blend.x").c_str());
  const int at = attachAnim(model, kSlide, source, 1);
  ASSERT_EQ(at, 0);
  setAnimTime(model, at, 30);
  const float c = 0.70710678f;
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), keyed(c, 0, c, 0, {20, 0, 0}), 1e-5f));
  deleteModel(other);
  deleteModel(source);
  EXPECT_TRUE(matNear(getFrameLocalMatrix(model, kArm), keyed(c, 0, c, 0, {20, 0, 0}), 1e-5f));
}

// Placement: rotation about X, then Y, then Z, then the translation; Y as MatRotationY
// (a quarter turn takes +Z to +X).
TEST_F(Blend, PlacementOrder) {
  setModelRotation(model, {0, 3.14159265f / 2, 0});
  setModelPosition(model, {10, 0, 0});
  const Vec3 p = VecTransform({0, 0, 1}, worldOf(model, kRoot));
  EXPECT_NEAR(p.x, 11, 1e-5f);
  EXPECT_NEAR(p.y, 0, 1e-5f);
  EXPECT_NEAR(p.z, 0, 1e-5f);
  const Vec3 angles{0.3f, -1.1f, 2.0f};
  setModelRotation(model, angles);
  const Mat4 expected = MatMultiply(
      MatMultiply(MatMultiply(MatRotationX(0.3f), MatRotationY(-1.1f)), MatRotationZ(2.0f)),
      MatTranslation({10, 0, 0}));
  EXPECT_TRUE(matNear(worldOf(model, kRoot), expected, 1e-6f));
  // A child frame: its local, then its parent's world.
  EXPECT_TRUE(matNear(worldOf(model, kStill),
                      MatMultiply(getFrameLocalMatrix(model, kStill), expected), 1e-5f));
  EXPECT_EQ(setModelRotation(-1, angles), -1);
}

// A real animated file: at a key time, a frame's world matrix is the product of the keyed
// local matrices up its parents. anim_test.x, time 10: joint2 (child of joint1).
TEST(PoseFromFile, WorldIsTheProductOfKeyedLocals) {
  const int model = loadModel((test::testdataDir() + "/x/anim_test.x").c_str());
  ASSERT_GT(model, 0);
  const int at = attachAnim(model, 0, -1, 1);
  setAnimTime(model, at, 10);
  // Keys at time 10 as the file writes them (rotation w,x,y,z; scale; position).
  const Mat4 joint1 =
      keyed(-0.509518f, 0.490298f, 0.509518f, 0.490298f, {0, -4.795322f, 0.029240f});
  const Mat4 joint2 = keyed(-0.980500f, 0, 0, -0.196518f, {3.043184f, 0, 0});
  EXPECT_TRUE(matNear(worldOf(model, 1), joint1, 1e-5f));
  EXPECT_TRUE(matNear(worldOf(model, 2), MatMultiply(joint2, joint1), 1e-5f));
  // joint1's rotation key equals its frame matrix: the rotation keys are read the right way.
  const Mat4 frame = modelFromHandle(model)->data->frames[1].local;
  EXPECT_TRUE(matNear(frame, joint1, 2e-4f));
  // Between keys 10 and 11 the position is linear (here constant) and the rotation on the arc.
  setAnimTime(model, at, 10.5f);
  const Mat4 mid = getFrameLocalMatrix(model, 2);
  EXPECT_NEAR(mid.m[3][0], 3.043184f, 1e-5f);
  const Mat4 k10 = joint2, k11 = keyed(-0.983356f, 0, 0, -0.181687f, {3.043184f, 0, 0});
  const float a10 = std::atan2(k10.m[0][1], k10.m[0][0]),
              a11 = std::atan2(k11.m[0][1], k11.m[0][0]);
  EXPECT_NEAR(std::atan2(mid.m[0][1], mid.m[0][0]), (a10 + a11) / 2, 1e-4f);
  deleteModel(model);
}

}  // namespace
}  // namespace mirage
