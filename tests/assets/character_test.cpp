// The generated character as the game uses it: frame numbers, animation numbers, size and
// facing, and poses that read as a run, a jump, a fall and a breathing stand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "asset_support.h"
#include "platform/platform_tools.h"

namespace {

// Frame numbers the game and these checks rely on.
constexpr int kHips = 2, kHead = 6, kHandL = 9, kHandR = 12, kFootL = 15, kFootR = 18;
constexpr int kLowerArmL = 8, kLowerLegL = 14;
enum { kBind, kRun, kJump, kFall, kStand };
constexpr float kStep = 250;  // animation time units per frame

std::shared_ptr<mirage::ModelData> loadCharacter() {
  std::string error;
  auto data = mirage::loadModelData(assets_test::assetPath("DxChara.x"), &error);
  EXPECT_TRUE(data) << error;
  return data;
}

// An instance playing one animation, posed at a time.
class Posed {
 public:
  explicit Posed(int animation) {
    model_ = loadModel(assets_test::assetPath("DxChara.x").c_str());
    attach_ = attachAnim(model_, animation, -1, 1);
  }
  ~Posed() { deleteModel(model_); }
  bool ok() const { return model_ > 0 && attach_ >= 0; }
  float total() const { return getAnimTotalTime(model_, attach_); }
  void at(float time) {
    setAnimTime(model_, attach_, time);
    mirage::modelFrameWorlds(*mirage::modelFromHandle(model_), worlds_);
  }
  Vec3 world(int frame) const {
    const Mat4& m = worlds_[frame];
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
  }
  Mat4 local(int frame) const { return getFrameLocalMatrix(model_, frame); }

 private:
  int model_ = -1, attach_ = -1;
  std::vector<Mat4> worlds_;
};

TEST(Character, FramesAndAnimationsAreNumberedAsTheGameExpects) {
  auto data = loadCharacter();
  ASSERT_TRUE(data);
  ASSERT_GE(data->frames.size(), 19u);
  EXPECT_EQ(data->frames[0].parent, -1);
  EXPECT_EQ(data->frames[2].name, "Hips");
  EXPECT_EQ(data->frames[2].parent, 0);
  ASSERT_EQ(data->meshes.size(), 1u);
  const mirage::Mesh& mesh = data->meshes[0];
  EXPECT_EQ(mesh.frame, 1);
  ASSERT_TRUE(mesh.skinned());
  for (const mirage::Bone& b : mesh.bones) {
    EXPECT_TRUE(b.implicit || b.frame >= 2) << b.name;
  }
  for (const mirage::Vertex& v : mesh.vertices) {
    float sum = 0;
    for (float w : v.weight) sum += w;
    ASSERT_NEAR(sum, 1.0f, 1e-4f);
  }
  ASSERT_EQ(data->animations.size(), 5u);
  const char* names[] = {"Bind", "Run", "Jump", "Fall", "Stand"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(data->animations[i].name, names[i]);
    EXPECT_GT(data->animations[i].totalTime, 0) << names[i];
  }
  EXPECT_EQ(data->animations[kRun].totalTime, 40 * kStep);
  EXPECT_GE(data->animations[kJump].totalTime, 34 * kStep) << "the fall takes over at frame 34";
}

// About 700 tall standing on y 0, about 200 wide; the face and the toes look along -Z; every
// triangle winds clockwise seen from outside, which for these closed parts means a positive
// signed volume and face normals that agree with the vertex normals.
TEST(Character, StandsSevenHundredTallFacingMinusZ) {
  auto data = loadCharacter();
  ASSERT_TRUE(data);
  const mirage::Mesh& mesh = data->meshes[0];
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  double feetZ = 0, feetCount = 0;
  for (const mirage::Vertex& v : mesh.vertices) {
    const float p[3] = {v.position.x, v.position.y, v.position.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
    if (v.position.y < 50) {
      feetZ += v.position.z;
      ++feetCount;
    }
  }
  EXPECT_NEAR(lo[1], 0, 2);
  EXPECT_NEAR(hi[1], 700, 20);
  EXPECT_NEAR(hi[0] - lo[0], 220, 50);
  EXPECT_LT(hi[2] - lo[2], 250);
  ASSERT_GT(feetCount, 0);
  EXPECT_LT(feetZ / feetCount, -15) << "the feet point along -Z";

  double volume = 0;
  size_t agreeing = 0;
  const size_t triangles = mesh.indices.size() / 3;
  for (size_t t = 0; t < triangles; ++t) {
    const mirage::Vertex* c[3];
    for (int k = 0; k < 3; ++k) c[k] = &mesh.vertices[mesh.indices[t * 3 + k]];
    Vec3 a = c[0]->position, b = c[1]->position, d = c[2]->position;
    Vec3 n = VecCross(VecSub(b, a), VecSub(d, a));
    volume += VecDot(a, VecCross(b, d)) / 6.0;
    Vec3 vn{c[0]->normal.x + c[1]->normal.x + c[2]->normal.x,
            c[0]->normal.y + c[1]->normal.y + c[2]->normal.y,
            c[0]->normal.z + c[1]->normal.z + c[2]->normal.z};
    if (VecDot(n, vn) > 0) ++agreeing;
  }
  EXPECT_GT(volume, 0);
  EXPECT_EQ(agreeing, triangles);
}

// The run carries the hips forward (-Z) at 30 per frame, which the game cancels, bobs them,
// and swings the legs and arms in opposition.
TEST(Character, RunTravelsAlongZAndSwingsTheLimbs) {
  Posed run(kRun);
  ASSERT_TRUE(run.ok());
  float previousZ = 1;
  float lowest = 1e9f, highest = -1e9f, deepestKnee = 0;
  float footLead[2] = {0, 0};  // the left foot's lead over the right at a quarter and 3/4
  for (float t = 0; t < run.total(); t += kStep) {
    run.at(t);
    const Mat4 hips = run.local(kHips);
    EXPECT_LT(hips.m[3][2], previousZ) << "the hips must move forward at time " << t;
    EXPECT_NEAR(hips.m[3][2], -30 * t / kStep, 1.0f);
    previousZ = hips.m[3][2];
    lowest = std::min(lowest, hips.m[3][1]);
    highest = std::max(highest, hips.m[3][1]);
    // Knee bend: how far the lower leg's local Y axis tips away from straight down the thigh.
    const Mat4 knee = run.local(kLowerLegL);
    const float bend = std::acos(std::min(1.0f, knee.m[1][1]));
    deepestKnee = std::max(deepestKnee, bend);
    // Knees fold backward: seen from the side, the shin turns from the thigh toward +Z (the
    // back); elbows fold forward, the hand ahead (-Z) of the elbow.
    const Vec3 hip = run.world(kLowerLegL - 1), kneeAt = run.world(kLowerLegL);
    const Vec3 ankle = run.world(kFootL);
    const float fold =
        (kneeAt.z - hip.z) * (ankle.y - kneeAt.y) - (kneeAt.y - hip.y) * (ankle.z - kneeAt.z);
    if (bend > 0.3f) {
      EXPECT_GT(fold, 0) << "knee folds the wrong way at time " << t;
    }
    EXPECT_LT(run.world(kHandL).z, run.world(kLowerArmL).z - 40) << t;
    if (t == run.total() / 4 || t == run.total() * 3 / 4) {
      const float lead = run.world(kFootR).z - run.world(kFootL).z;
      const float handLead = run.world(kHandR).z - run.world(kHandL).z;
      footLead[t == run.total() / 4 ? 0 : 1] = lead;
      EXPECT_LT(lead * handLead, 0) << "arms swing against the legs at time " << t;
    }
  }
  EXPECT_GT(highest - lowest, 8) << "the hips bob";
  EXPECT_GT(deepestKnee, 1.0f) << "the knees bend";
  EXPECT_GT(std::fabs(footLead[0]), 150);
  EXPECT_LT(footLead[0] * footLead[1], 0) << "the legs trade places";
}

// The jump gathers (hips down), then tucks (feet drawn up toward the hips).
TEST(Character, JumpCrouchesThenTucks) {
  Posed bind(kBind), jump(kJump);
  ASSERT_TRUE(jump.ok());
  bind.at(0);
  const float standingHips = bind.world(kHips).y;
  const float standingLegs = standingHips - bind.world(kFootL).y;
  jump.at(4 * kStep);
  EXPECT_LT(jump.world(kHips).y, standingHips - 40);
  EXPECT_LT(jump.world(kLowerLegL).z, jump.world(kFootL).z - 60) << "knees ahead of the feet";
  jump.at(24 * kStep);
  EXPECT_LT(jump.world(kHips).y - jump.world(kFootL).y, standingLegs * 0.7f);
}

// The fall holds the arms up (hands above the head) through the whole loop, and every loop
// ends in the pose it starts with.
TEST(Character, FallRaisesTheArmsAndTheLoopsClose) {
  Posed fall(kFall);
  ASSERT_TRUE(fall.ok());
  for (float t = 0; t < fall.total(); t += kStep) {
    fall.at(t);
    EXPECT_GT(fall.world(kHandL).y, fall.world(kHead).y) << t;
    EXPECT_GT(fall.world(kHandR).y, fall.world(kHead).y) << t;
  }
  for (int animation : {kRun, kFall, kStand}) {
    Posed loop(animation);
    loop.at(0);
    std::vector<Vec3> first;
    for (int f = kHips; f <= kFootR; ++f) first.push_back(loop.world(f));
    loop.at(loop.total());
    for (int f = kHips; f <= kFootR; ++f) {
      Vec3 a = first[f - kHips], b = loop.world(f);
      const float travel = animation == kRun ? -1200.0f : 0.0f;  // the run's hips end ahead
      EXPECT_NEAR(b.x, a.x, 0.5f) << animation << " frame " << f;
      EXPECT_NEAR(b.y, a.y, 0.5f) << animation << " frame " << f;
      EXPECT_NEAR(b.z, a.z + travel, 0.5f) << animation << " frame " << f;
    }
  }
}

// Standing breathes: the chest moves a little while the feet stay planted on the ground.
TEST(Character, StandBreathesWithTheFeetPlanted) {
  Posed stand(kStand);
  ASSERT_TRUE(stand.ok());
  float headLow = 1e9f, headHigh = -1e9f;
  for (float t = 0; t < stand.total(); t += 4 * kStep) {
    stand.at(t);
    headLow = std::min(headLow, stand.world(kHead).y);
    headHigh = std::max(headHigh, stand.world(kHead).y);
    EXPECT_NEAR(stand.world(kFootL).y, 52, 8) << t;
    EXPECT_NEAR(stand.world(kFootR).y, 52, 8) << t;
  }
  EXPECT_GT(headHigh - headLow, 1.0f);
  EXPECT_LT(headHigh - headLow, 20.0f);
}

}  // namespace
