// Keeping two actors' bodies apart: the move is adjusted on the horizontal plane only.
#include <cmath>
#include <vector>

#include "game_support.h"

namespace {

TEST(ActorSeparate, Table) {
  struct Row {
    const char* what;
    Vec3 candidate;  // where the move would put the feet; the other actor stands at the origin
    Vec3 expected;   // where the adjusted move puts them
  };
  // Directions are (0.6, 0, 0.8) so the test sees that the push keeps the direction.
  const std::vector<Row> rows = {
      {"380 apart: set at exactly 400", {228, 7, 304}, {240, 7, 320}},
      {"exactly 360: pushed 40 to 400", {216, 0, 288}, {240, 0, 320}},
      {"100 apart: pushed 40, still in contact", {60, -5, 80}, {84, -5, 112}},
      {"400 apart: no contact", {240, 0, 320}, {240, 0, 320}},
      {"1200 above and 100 away: no contact", {60, 1200, 80}, {60, 1200, 80}},
      {"690 above and 100 away: contact", {60, 690, 80}, {84, 690, 112}},
      {"feet on one vertical line: pushed 40 along +X", {0, 300, 0}, {40, 300, 0}},
  };
  const Vec3 starts[] = {{0, 0, 0}, {500, 3, -700}};
  for (const Row& row : rows) {
    for (const Vec3& start : starts) {
      SCOPED_TRACE(testing::Message() << row.what << " from " << start.x);
      Actor actor{}, other{};
      actor.pos = start;
      other.pos = Vec3{0, 0, 0};
      Vec3 move = VecSub(row.candidate, start);
      const float moveY = move.y;
      ActorSeparate(&actor, move, &other);
      EXPECT_NEAR(actor.pos.x + move.x, row.expected.x, 1e-3);
      EXPECT_NEAR(actor.pos.z + move.z, row.expected.z, 1e-3);
      EXPECT_EQ(move.y, moveY);         // the vertical part never changes
      EXPECT_EQ(actor.pos.x, start.x);  // only the move changes
      EXPECT_EQ(other.pos.x, 0.0f);
    }
  }
}

TEST(ActorSeparate, DeepOverlapNeedsSeveralCallsToClear) {
  Actor actor{}, other{};
  actor.pos = Vec3{0, 0, 100};
  other.pos = Vec3{0, 0, 0};
  std::vector<float> distances;
  for (int frame = 0; frame < 9; ++frame) {
    Vec3 move{0, 0, 0};
    ActorSeparate(&actor, move, &other);
    actor.pos = VecAdd(actor.pos, move);
    distances.push_back(actor.pos.z);
  }
  // 40 per call while 360 or closer, then the last 20 in one go: exactly at contact distance.
  const std::vector<float> expected = {140, 180, 220, 260, 300, 340, 380, 400, 400};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(distances[i], expected[i], 1e-3);
  EXPECT_EQ(actor.pos.x, 0.0f);
}

}  // namespace
