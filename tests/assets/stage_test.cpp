// The generated stage as the game's collision sees it: exact walls, floors under every start,
// clear starts, an enclosure, and the features the stage is there to exercise.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "asset_support.h"
#include "platform/model/model_data.h"

namespace {

using assets_test::Triangle;

struct Start {
  const char* who;
  Vec3 feet;
};

// The player starts at the origin, the wanderers at their fixed starts.
const Start kStarts[] = {{"player", {0, 0, 0}},
                         {"wanderer 0", {-3000, 0, 2300}},
                         {"wanderer 1", {-2500, 7300, -2500}},
                         {"wanderer 2", {-2600, 0, -3100}},
                         {"wanderer 3", {2800, 0, 200}}};

constexpr float kCapsuleRadius = 200;
constexpr float kCapsuleHeight = 700;

class Stage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    triangles_ = new std::vector<Triangle>(
        assets_test::worldTriangles(assets_test::assetPath("ColTestStage.mqo")));
  }
  static void TearDownTestSuite() { delete triangles_; }
  const std::vector<Triangle>& tris() const { return *triangles_; }

  // Heights of the up-facing floors that the vertical line through (x, z) meets.
  std::vector<float> floorsAt(float x, float z) const {
    std::vector<float> ys;
    for (const Triangle& t : tris()) {
      float y;
      if (t.normal.y > 0.5f && assets_test::heightAt(t, x, z, &y)) ys.push_back(y);
    }
    return ys;
  }

  static std::vector<Triangle>* triangles_;
};
std::vector<Triangle>* Stage::triangles_ = nullptr;

TEST_F(Stage, LoadsWithAFewThousandTexturedTriangles) {
  ASSERT_GE(tris().size(), 2000u);
  EXPECT_LE(tris().size(), 10000u);
  std::string error;
  auto data = mirage::loadModelData(assets_test::assetPath("ColTestStage.mqo"), &error);
  ASSERT_TRUE(data) << error;
  std::set<std::string> textures;
  for (const mirage::Material& m : data->materials) {
    EXPECT_FALSE(m.textureName.empty()) << "material without a texture";
    EXPECT_TRUE(m.texture) << m.textureName << " did not load";
    textures.insert(m.textureName);
  }
  EXPECT_GE(textures.size(), 3u);
}

// A polygon meant as a wall must have a normal.y of exactly zero, or the game would take it
// for a floor; steep slopes that are not walls would be floors one cannot stand on.
TEST_F(Stage, WallsAreExactlyVerticalAndNothingIsNearlySo) {
  int walls = 0;
  for (const Triangle& t : tris()) {
    ASSERT_FALSE(t.normal.x == -1 && t.normal.y == -1 && t.normal.z == -1) << "degenerate";
    if (std::fabs(t.normal.y) < 0.3f) {
      EXPECT_EQ(t.normal.y, 0.0f) << "near-vertical polygon at " << t.v[0].x << " " << t.v[0].y
                                  << " " << t.v[0].z;
      ++walls;
    }
  }
  EXPECT_GT(walls, 100);
}

// Ramps must be gentle enough to run down diagonally (42.4 per frame) without dropping more
// than the 40 units the floor probe reaches below the feet.
TEST_F(Stage, SlopesCanBeRunDown) {
  int slopes = 0;
  for (const Triangle& t : tris()) {
    if (t.normal.y > 0 && t.normal.y < 0.9999f) {
      ++slopes;
      float tangent = std::sqrt(1 - t.normal.y * t.normal.y) / t.normal.y;
      EXPECT_LT(tangent * 42.43f, 40.0f) << "ramp too steep at " << t.v[0].x << " " << t.v[0].z;
    }
  }
  EXPECT_GT(slopes, 0);
}

TEST_F(Stage, AFloorLiesUnderEveryStartAndNoWallTouchesIt) {
  for (const Start& s : kStarts) {
    SCOPED_TRACE(s.who);
    std::vector<float> floors = floorsAt(s.feet.x, s.feet.z);
    float below = -1e9f;
    for (float y : floors) {
      if (y <= s.feet.y + 1) below = std::max(below, y);
    }
    ASSERT_GT(below, -1.0f) << "no floor below";
    if (s.feet.y == 0) {
      EXPECT_EQ(below, 0.0f);
    }
    Vec3 top{s.feet.x, s.feet.y + kCapsuleHeight, s.feet.z};
    for (const Triangle& t : tris()) {
      if (!assets_test::isWall(t)) continue;
      EXPECT_GT(assets_test::segmentTriangleDistance(s.feet, top, t), kCapsuleRadius + 50)
          << "wall near the start at " << t.v[0].x << " " << t.v[0].y << " " << t.v[0].z;
    }
  }
}

// The wanderer that starts high up only starts falling once the stage has a floor or ceiling
// polygon within its query reach (800 around the feet) and none under its feet there.
TEST_F(Stage, TheHighStartIsNearSomethingButStandsOnNothing) {
  const Vec3 feet = kStarts[2].feet;
  bool nearFloorList = false;
  for (const Triangle& t : tris()) {
    if (!assets_test::isWall(t) && assets_test::pointTriangleDistance(feet, t) <= 800)
      nearFloorList = true;
  }
  EXPECT_TRUE(nearFloorList);
  for (float y : floorsAt(feet.x, feet.z)) {
    EXPECT_FALSE(y >= feet.y - 40 && y <= feet.y + kCapsuleHeight) << "a floor at " << y;
  }
}

// Horizontal rays from the origin meet a wall that faces back toward the origin before they
// leave the 20,000 x 20,000 yard, at any height a jumping actor can reach.
TEST_F(Stage, OuterWallsEncloseTheYardAndFaceInward) {
  for (float height : {100.0f, 2000.0f, 4500.0f}) {
    for (int i = 0; i < 32; ++i) {
      const float a = 2 * 3.14159265f * (i + 0.37f) / 32;  // off the stage's corner lines
      const Vec3 dir{std::cos(a), 0, std::sin(a)};
      float nearest = 1e9f;
      const Triangle* hit = nullptr;
      for (const Triangle& t : tris()) {
        // Ray against the triangle's plane, then inside test.
        float denom = t.normal.x * dir.x + t.normal.z * dir.z;
        if (std::fabs(denom) < 1e-6f || !assets_test::isWall(t)) continue;
        Vec3 o{0, height, 0};
        float d = ((t.v[0].x - o.x) * t.normal.x + (t.v[0].y - o.y) * t.normal.y +
                   (t.v[0].z - o.z) * t.normal.z) /
                  denom;
        if (d <= 0 || d >= nearest) continue;
        Vec3 p{o.x + dir.x * d, o.y, o.z + dir.z * d};
        if (assets_test::pointTriangleDistance(p, t) < 0.5f) {
          nearest = d;
          hit = &t;
        }
      }
      ASSERT_NE(hit, nullptr) << "no wall at height " << height << " direction " << i;
      EXPECT_LT(nearest, 10000 * 1.4143f);
      EXPECT_LT(hit->normal.x * dir.x + hit->normal.z * dir.z, 0)
          << "wall faces away at height " << height << " direction " << i << " distance " << nearest
          << " normal " << hit->normal.x << " " << hit->normal.z;
    }
  }
}

TEST_F(Stage, HasLevelsRampsADropAndALowCeiling) {
  std::set<int> levels;
  bool lowCeiling = false;
  for (const Triangle& t : tris()) {
    if (t.normal.y > 0.9999f && t.v[0].y > 1) levels.insert(static_cast<int>(t.v[0].y));
    if (t.normal.y < -0.5f) {
      // A ceiling: how high above the floor beneath its centre?
      float cx = (t.v[0].x + t.v[1].x + t.v[2].x) / 3, cz = (t.v[0].z + t.v[1].z + t.v[2].z) / 3;
      float cy = (t.v[0].y + t.v[1].y + t.v[2].y) / 3;
      float beneath = -1e9f;
      for (float y : floorsAt(cx, cz)) {
        if (y < cy) beneath = std::max(beneath, y);
      }
      if (beneath > -1e8f && cy - beneath > kCapsuleHeight && cy - beneath < 900) lowCeiling = true;
    }
  }
  EXPECT_GE(levels.size(), 3u) << "platform heights";
  EXPECT_GE(*levels.rbegin(), 2000) << "no platform high enough for a real drop";
  EXPECT_TRUE(lowCeiling) << "nothing to walk under and bump one's head on";
}

}  // namespace
