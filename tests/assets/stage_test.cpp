// The generated stage as the game's collision sees it: exact walls, floors under every start,
// clear starts, an enclosure, and the features the stage is there to exercise.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "asset_support.h"
#include "platform/platform_tools.h"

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

constexpr float kYardInradius = 8400;  // the outer walls' inner faces, from the middle
constexpr float kWallTop = 6500;
// The far plane on the 480-high back buffer (the 512-high camouflage picture's lies further):
// D + 20000, D = 240 / tan 30 degrees.
constexpr float kFarPlane = 240 / 0.57735026f + 20000;
constexpr float kMargin = 500;  // the stage keeps at least this much inside the far plane

// The camera's rules: the eye looks at a point 400 above the feet from at most 1600 away, at a
// pitch within 0.97079635 either way; its probe (radius 50) pulls it in before it comes within
// 50 of a wall or the ground (give or take the pull-in's last 0.1).
constexpr float kTargetLift = 400, kEyeDistance = 1600, kProbeRadius = 50;
constexpr float kPitchLimit = 0.97079635f;
// The highest floor the player reaches is the top of the guards where the last ramp meets the
// summit, at 2700; a jump lifts the feet 1717 above it (100 up, 3 less each frame).
constexpr float kHighestFloor = 2700, kJumpRise = 1717;
constexpr float kHighestFeet = kHighestFloor + kJumpRise;
const float kEyeTop = kHighestFeet + kTargetLift + kEyeDistance * std::sin(kPitchLimit);

// Corners of the regular octagon whose sides lie `inradius` from the middle.
std::vector<Vec3> Octagon(float inradius, float y) {
  const float h = inradius, t = inradius * (std::sqrt(2.0f) - 1);
  return {{h, y, -t}, {h, y, t},   {t, y, h},   {-t, y, h},
          {-h, y, t}, {-h, y, -t}, {-t, y, -h}, {t, y, -h}};
}

float Distance(Vec3 a, Vec3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

class Stage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    triangles_ = new std::vector<Triangle>(
        assets_test::worldTriangles(assets_test::assetPath("ColTestStage.mqo")));
    sky_ = new std::vector<Triangle>();
    auto data = mirage::loadModelData(assets_test::assetPath("ColTestStage.mqo"), nullptr);
    if (!data) return;
    for (const Triangle& t : *triangles_) {
      const std::string& texture = data->materials[t.material].textureName;
      if (texture == "sky.tga" || texture == "clouds.tga") sky_->push_back(t);
    }
  }
  static void TearDownTestSuite() {
    delete triangles_;
    delete sky_;
  }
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
  static std::vector<Triangle>* sky_;
};
std::vector<Triangle>* Stage::triangles_ = nullptr;
std::vector<Triangle>* Stage::sky_ = nullptr;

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

// Horizontal rays from the origin, at any height an actor or the eye can reach, cross the
// yard's edge last through a wall that faces back toward the origin, inside the octagon.
TEST_F(Stage, OuterWallsEncloseTheYardAndFaceInward) {
  for (float height : {100.0f, 2000.0f, 4500.0f, kWallTop - 100}) {
    for (int i = 0; i < 32; ++i) {
      const float a = 2 * 3.14159265f * (i + 0.37f) / 32;  // off the stage's corner lines
      const Vec3 dir{std::cos(a), 0, std::sin(a)};
      float farthest = 0;
      const Triangle* hit = nullptr;
      for (const Triangle& t : tris()) {
        // Ray against the triangle's plane, then inside test.
        float denom = t.normal.x * dir.x + t.normal.z * dir.z;
        if (std::fabs(denom) < 1e-6f || !assets_test::isWall(t)) continue;
        Vec3 o{0, height, 0};
        float d = ((t.v[0].x - o.x) * t.normal.x + (t.v[0].y - o.y) * t.normal.y +
                   (t.v[0].z - o.z) * t.normal.z) /
                  denom;
        if (d <= farthest) continue;
        Vec3 p{o.x + dir.x * d, o.y, o.z + dir.z * d};
        if (assets_test::pointTriangleDistance(p, t) < 0.5f) {
          farthest = d;
          hit = &t;
        }
      }
      ASSERT_NE(hit, nullptr) << "no wall at height " << height << " direction " << i;
      EXPECT_LT(farthest, kYardInradius / std::cos(3.14159265f / 8) + 1);
      EXPECT_LT(hit->normal.x * dir.x + hit->normal.z * dir.z, 0)
          << "wall faces away at height " << height << " direction " << i << " distance "
          << farthest << " normal " << hit->normal.x << " " << hit->normal.z;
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

// The player can stand no higher than kHighestFloor: every floor above it (the beacon tower's
// top) is more than a jump above every floor below it.
TEST_F(Stage, NoFloorIsWithinAJumpAboveTheHighestFloor) {
  for (const Triangle& t : tris()) {
    if (t.normal.y < 0.5f) continue;
    const float y = std::max({t.v[0].y, t.v[1].y, t.v[2].y});
    EXPECT_TRUE(y <= kHighestFloor || y > kHighestFeet) << "a floor at " << y;
  }
}

// From every spot the eye can take, every corner of the stage lies inside the far plane with
// the margin to spare. The eye stays inside the yard, 50 in from its walls and above the ground,
// no higher than kEyeTop: a convex prism, so its farthest point from any vertex is one of its
// corners, which are checked first. Then the eye spots themselves, from feet around the yard's
// edge and at its middle, on the ground and at the jump's top, at yaws all round and the
// pitches at both limits and level, pulled in where a wall or the ground would stop them.
TEST_F(Stage, EveryVertexLiesInsideTheFarPlaneFromEveryEyeSpot) {
  std::vector<Vec3> vertices;
  for (const Triangle& t : tris()) vertices.insert(vertices.end(), t.v, t.v + 3);
  std::vector<Vec3> eyes = Octagon(kYardInradius - kProbeRadius + 0.1f, 0);
  for (Vec3 c : Octagon(kYardInradius - kProbeRadius + 0.1f, kEyeTop)) eyes.push_back(c);
  float farthest = 0;
  for (Vec3 eye : eyes) {
    for (Vec3 v : vertices) farthest = std::max(farthest, Distance(eye, v));
  }
  EXPECT_LT(farthest, kFarPlane - kMargin) << "from the corners of the eye's reach";

  // Feet every 1000 or so around the walkable edge, and the middle.
  const std::vector<Vec3> edge = Octagon(kYardInradius - kCapsuleRadius, 0);
  std::vector<Vec3> feet{{0, 0, 0}};
  for (size_t i = 0; i < edge.size(); ++i) {
    const Vec3 a = edge[i], b = edge[(i + 1) % edge.size()];
    for (int k = 0; k < 7; ++k) {
      const float f = k / 7.0f;
      feet.push_back({a.x + (b.x - a.x) * f, 0, a.z + (b.z - a.z) * f});
    }
  }
  // How far the eye can go from `target` along unit `dir` before the probe meets an outer
  // wall's plane or the ground.
  const std::vector<Vec3> corners = Octagon(kYardInradius, 0);
  auto reach = [&](Vec3 target, Vec3 dir) {
    float d = kEyeDistance;
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vec3 a = corners[i], b = corners[(i + 1) % corners.size()];
      // Outward normal of the wall from a to b, and how far the target is inside it.
      float nx = b.z - a.z, nz = -(b.x - a.x);
      const float len = std::sqrt(nx * nx + nz * nz);
      nx /= len, nz /= len;
      const float inside = (a.x - target.x) * nx + (a.z - target.z) * nz - kProbeRadius;
      const float toward = dir.x * nx + dir.z * nz;
      if (toward > 0) d = std::min(d, inside / toward);
    }
    if (dir.y < 0) d = std::min(d, (target.y - kProbeRadius) / -dir.y);
    return std::max(d, 0.0f);
  };
  farthest = 0;
  int spots = 0;
  for (Vec3 f : feet) {
    for (float lift : {0.0f, kHighestFeet}) {
      const Vec3 target{f.x, f.y + lift + kTargetLift, f.z};
      for (int k = 0; k < 32; ++k) {
        const float yaw = -3.14159274f + 2 * 3.14159274f * k / 32;
        for (float pitch : {-kPitchLimit, 0.0f, kPitchLimit}) {
          // The orbit direction: (-cos p cos y, -sin p, cos p sin y).
          const Vec3 dir{-std::cos(pitch) * std::cos(yaw), -std::sin(pitch),
                         std::cos(pitch) * std::sin(yaw)};
          const float d = reach(target, dir);
          const Vec3 eye{target.x + dir.x * d, target.y + dir.y * d, target.z + dir.z * d};
          ASSERT_LE(eye.y, kEyeTop + 0.5f);
          for (Vec3 v : vertices) farthest = std::max(farthest, Distance(eye, v));
          ++spots;
        }
      }
    }
  }
  EXPECT_LT(farthest, kFarPlane - kMargin) << "from " << spots << " eye spots";
}

// The sky lies above everything the camera's probe reaches, clear of the falling wanderer's
// move query (800 around its feet, and the move), and closes the yard: straight up from any
// spot of it there is sky.
TEST_F(Stage, TheSkyIsOutOfReachAndClosesTheYard) {
  ASSERT_FALSE(sky_->empty());
  for (const Triangle& t : *sky_) {
    for (const Vec3& v : t.v) ASSERT_GE(v.y, kWallTop) << v.x << " " << v.z;
  }
  EXPECT_GT(kWallTop, kEyeTop + kProbeRadius);
  const Vec3 high = kStarts[2].feet;
  for (const Triangle& t : *sky_) {
    EXPECT_GT(assets_test::pointTriangleDistance(high, t), 800 + 30 + kMargin);
  }
  for (float x = -8000; x <= 8000; x += 1000) {
    for (float z = -8000; z <= 8000; z += 1000) {
      if (std::fabs(x) + std::fabs(z) > kYardInradius * std::sqrt(2.0f) - 100) continue;
      bool covered = false;
      for (const Triangle& t : *sky_) {
        float y;
        covered = covered || (t.normal.y < 0 && assets_test::heightAt(t, x, z, &y));
      }
      EXPECT_TRUE(covered) << "no sky above " << x << " " << z;
    }
  }
}

}  // namespace
