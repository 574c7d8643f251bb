// Sphere and capsule queries over the grid against testing every polygon, on random stages
// and grids; the records they fill; the cells they visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/collision/collision_data.h"
#include "stage_support.h"

namespace mirage {
namespace {

using test::polyNumbers;

struct Grid {
  int x, y, z;
};

// Queries of every kind the game makes, and some it does not.
struct Query {
  bool sphere;
  Vec3 a, b;
  float r;
};

Query randomQuery(ref::Rng& rng, float extent) {
  const Vec3 centre{rng.uniform(-1.2f * extent, 1.2f * extent), rng.uniform(-500, 2500),
                    rng.uniform(-1.2f * extent, 1.2f * extent)};
  switch (rng.integer(0, 4)) {
    case 0:  // actor gather sphere
      return {true, centre, centre, rng.uniform(800, 900)};
    case 1:  // any sphere, sometimes of radius 0
      return {true, centre, centre, rng.integer(0, 5) == 0 ? 0.0f : rng.uniform(1, 3000)};
    case 2:  // camera probe: long and thin
      return {false, centre, VecAdd(centre, rng.point(1600)), 50};
    case 3:  // shadow probe: vertical
      return {false, centre, VecSub(centre, Vec3{0, 700, 0}), 200};
    default:  // a long capsule across the stage, or a zero-length one
      if (rng.integer(0, 3) == 0) return {false, centre, centre, rng.uniform(0, 500)};
      return {false, centre, {-centre.x, rng.uniform(-500, 2500), -centre.z}, rng.uniform(0, 300)};
  }
}

PolyHitList run(const CollisionData& data, const Query& q, int frame) {
  return q.sphere ? querySphere(data, frame, q.a, q.r) : queryCapsule(data, frame, q.a, q.b, q.r);
}
PolyHitList runBrute(const CollisionData& data, const Query& q, int frame) {
  return q.sphere ? bruteForceSphere(data, frame, q.a, q.r)
                  : bruteForceCapsule(data, frame, q.a, q.b, q.r);
}

void release(PolyHitList& list) {
  freeHitList(&list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.polys, nullptr);
}

TEST(CollisionQuery, EqualsTestingEveryPolygonOnRandomStages) {
  ref::Rng rng(31);
  const Grid grids[] = {{1, 1, 1}, {32, 8, 32}, {7, 3, 11}, {64, 1, 64}, {5, 40, 5}};
  int nonEmpty = 0;
  for (int stage = 0; stage < 10; ++stage) {
    const float extent = rng.uniform(2000, 12000);
    const std::vector<CollisionTriangle> tris = test::randomStage(rng, 300, extent);
    for (const Grid& g : grids) {
      auto data = buildCollisionData(tris, g.x, g.y, g.z);
      ASSERT_NE(data, nullptr);
      for (int i = 0; i < 150; ++i) {
        const Query q = randomQuery(rng, extent);
        const int frame = rng.integer(0, 5) == 0 ? rng.integer(0, 3) : -1;
        PolyHitList got = run(*data, q, frame);
        PolyHitList want = runBrute(*data, q, frame);
        ASSERT_EQ(polyNumbers(got), polyNumbers(want))
            << "stage " << stage << " grid " << g.x << "x" << g.y << "x" << g.z << " query " << i;
        if (got.count > 0) {
          ASSERT_EQ(0, std::memcmp(got.polys, want.polys, sizeof(PolyHit) * size_t(got.count)));
        }
        nonEmpty += got.count > 0;
        release(got);
        release(want);
      }
    }
  }
  EXPECT_GT(nonEmpty, 2000);  // most queries find something, so the comparison has teeth
}

TEST(CollisionQuery, TakesExactlyThePolygonsWithinTheRadius) {
  // Against the independent distance reference, away from the boundary (the boundary itself
  // is pinned by the table below).
  ref::Rng rng(32);
  const std::vector<CollisionTriangle> tris = test::randomStage(rng, 200, 4000);
  auto data = buildCollisionData(tris, 32, 8, 32);
  for (int i = 0; i < 300; ++i) {
    const Query q = randomQuery(rng, 4000);
    PolyHitList got = run(*data, q, -1);
    std::vector<int> want;
    bool nearBoundary = false;
    for (size_t t = 0; t < tris.size(); ++t) {
      const auto& v = tris[t].vertex;
      // The gap between the query's box and the triangle's box is a lower bound of the
      // distance; triangles clearly beyond reach skip the slow reference.
      double gapSq = 0;
      for (int k = 0; k < 3; ++k) {
        auto at = [k](Vec3 p) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); };
        const double qlo = std::min(at(q.a), at(q.b)), qhi = std::max(at(q.a), at(q.b));
        const double tlo = std::min({at(v[0]), at(v[1]), at(v[2])});
        const double thi = std::max({at(v[0]), at(v[1]), at(v[2])});
        const double gap = std::max({0.0, tlo - qhi, qlo - thi});
        gapSq += gap * gap;
      }
      if (std::sqrt(gapSq) > q.r + 1) continue;
      const ref::P3 a = ref::of(v[0]), b = ref::of(v[1]), c = ref::of(v[2]);
      const long double distSq =
          q.sphere ? ref::pointTriangleDistSq(ref::of(q.a), a, b, c)
                   : ref::segmentTriangleDistSq(ref::of(q.a), ref::of(q.b), a, b, c);
      const double dist = std::sqrt(double(distSq));
      if (std::fabs(dist - q.r) < 1e-4) nearBoundary = true;
      if (dist <= q.r) want.push_back(int(t));
    }
    if (!nearBoundary) {
      EXPECT_EQ(polyNumbers(got), want) << "query " << i;
    }
    release(got);
  }
}

TEST(CollisionQuery, DistanceExactlyTheRadiusCounts) {
  const std::vector<CollisionTriangle> tris = {
      {{{0, 0, 0}, {0, 0, 1000}, {1000, 0, 0}}, 0, 0},         // floor at y = 0
      {{{2000, 0, 0}, {2000, 900, 0}, {2000, 0, 900}}, 0, 1},  // wall at x = 2000
  };
  auto data = buildCollisionData(tris, 4, 2, 4);
  struct Case {
    const char* what;
    Query q;
    std::vector<int> want;
  } cases[] = {
      {"sphere exactly r above the floor", {true, {100, 830, 100}, {}, 830}, {0}},
      {"sphere a hair farther", {true, {100, 830.001f, 100}, {}, 830}, {}},
      {"sphere exactly r beyond a corner", {true, {-300, 0, -400}, {}, 500}, {0}},
      {"sphere exactly r from both", {true, {1500, 0, 0}, {}, 500}, {0, 1}},
      {"capsule exactly r from the wall", {false, {1950, 100, 100}, {1950, 800, 100}, 50}, {1}},
      {"capsule a hair short", {false, {1949.99f, 100, 100}, {1949.99f, 800, 100}, 50}, {}},
      {"capsule ending exactly r short of the wall", {false, {1000, 100, 100}, {1950, 100, 100}, 50}, {1}},
      {"capsule ending a hair shorter", {false, {1000, 100, 100}, {1949.99f, 100, 100}, 50}, {}},
      {"capsule across the whole float range", {false, {3.4028e38f, 0, 10}, {-3.4028e38f, 0, 10}, 1}, {0, 1}},
      {"capsule radius 0 lying on the floor", {false, {-10, 0, 10}, {10, 0, 10}, 0}, {0}},
      {"zero-length capsule over the floor", {false, {10, 50, 10}, {10, 50, 10}, 50}, {0}},
      {"negative radius", {true, {100, 0, 100}, {}, -1}, {}},
      {"not a number", {true, {NAN, 0, 100}, {}, 10}, {}},
      {"far outside the grid", {true, {1e6f, 0, 0}, {}, 10}, {}},
  };
  for (const Case& k : cases) {
    PolyHitList got = run(*data, k.q, -1);
    EXPECT_EQ(polyNumbers(got), k.want) << k.what;
    release(got);
  }
}

TEST(CollisionQuery, RecordsHoldTheTablesFields) {
  const std::vector<CollisionTriangle> tris = {
      {{{0, 0, 0}, {0, 0, 100}, {100, 0, 0}}, 4, 2},        // floor, normal +y
      {{{0, 0, 0}, {100, 0, 0}, {0, 0, 100}}, 5, 3},        // same floor facing down
      {{{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, 6, 7},         // collinear: no normal
      {{{0, 0, 0}, {0, 100, 0}, {0, 0, 100}}, 4, 2},        // wall, normal -x... or +x
      {{{5000, 0, 0}, {5000, 0, 10}, {5010, 0, 0}}, 4, 9},  // far away
  };
  auto data = buildCollisionData(tris, 8, 8, 8);
  PolyHitList list = querySphere(*data, -1, {30, 40, 30}, 60);
  ASSERT_EQ(polyNumbers(list), (std::vector<int>{0, 1, 2, 3}));
  struct Want {
    Vec3 contact, normal;
    int frameNo, meshNo;
  } want[] = {
      {{30, 0, 30}, {0, 1, 0}, 4, 2},
      {{30, 0, 30}, {0, -1, 0}, 5, 3},
      {{30, 0, 0}, {-1, -1, -1}, 6, 7},
      {{0, 40, 30}, {1, 0, 0}, 4, 2},
  };
  for (int i = 0; i < list.count; ++i) {
    const PolyHit& h = list.polys[i];
    EXPECT_EQ(h.valid, 1);
    EXPECT_EQ(h.polyNo, i);
    EXPECT_EQ(h.frameNo, want[i].frameNo);
    EXPECT_EQ(h.meshNo, want[i].meshNo);
    EXPECT_FLOAT_EQ(h.contact.x, want[i].contact.x) << i;
    EXPECT_FLOAT_EQ(h.contact.y, want[i].contact.y) << i;
    EXPECT_FLOAT_EQ(h.contact.z, want[i].contact.z) << i;
    EXPECT_FLOAT_EQ(h.normal.x, want[i].normal.x) << i;
    EXPECT_FLOAT_EQ(h.normal.y, want[i].normal.y) << i;
    EXPECT_FLOAT_EQ(h.normal.z, want[i].normal.z) << i;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(0, std::memcmp(&h.vertex[k], &tris[size_t(i)].vertex[k], sizeof(Vec3)));
    }
  }
  release(list);

  // Capsule records carry no contact point; the frame filter keeps one frame's polygons.
  list = queryCapsule(*data, 4, {30, 40, 30}, {30, 400, 30}, 60);
  ASSERT_EQ(polyNumbers(list), (std::vector<int>{0, 3}));
  for (int i = 0; i < list.count; ++i) {
    EXPECT_EQ(list.polys[i].contact.x, 0);
    EXPECT_EQ(list.polys[i].contact.y, 0);
    EXPECT_EQ(list.polys[i].contact.z, 0);
  }
  release(list);
}

TEST(CollisionQuery, ATriangleInManyCellsIsReportedOnce) {
  const std::vector<CollisionTriangle> tris = {
      {{{-5000, 0, -5000}, {-5000, 0, 5000}, {5000, 0, -5000}}, 0, 0},
      {{{-5000, 10, -5000}, {-5000, 10, 5000}, {5000, 10, -5000}}, 0, 0},
  };
  auto data = buildCollisionData(tris, 32, 8, 32);
  PolyHitList list = querySphere(*data, -1, {-1000, 5, -1000}, 3000);
  EXPECT_EQ(polyNumbers(list), (std::vector<int>{0, 1}));
  EXPECT_GT(data->lastQuery.cellsVisited, 50u);  // many cells held the same two triangles
  // A row of cells lists each triangle once, so they are read once per row, not per cell...
  EXPECT_GT(data->lastQuery.itemsRead, 20u);
  EXPECT_LT(data->lastQuery.itemsRead, data->lastQuery.cellsVisited);
  EXPECT_EQ(data->lastQuery.exactTests, 2u);  // ...and tested once across the rows
  release(list);
}

TEST(CollisionQuery, ALongThinCapsuleWalksTheCellsAlongItsSegment) {
  // A floor of small triangles over a 64 x 1 x 64 grid, probed by a diagonal capsule from
  // corner to corner: its box covers every cell, its segment only a strip.
  std::vector<CollisionTriangle> tris;
  for (int x = 0; x < 64; ++x) {
    for (int z = 0; z < 64; ++z) {
      const float x0 = x * 100.0f, z0 = z * 100.0f;
      tris.push_back({{{x0, 0, z0}, {x0, 0, z0 + 100}, {x0 + 100, 0, z0}}, 0, 0});
    }
  }
  auto data = buildCollisionData(tris, 64, 1, 64);
  PolyHitList list = queryCapsule(*data, -1, {0, 20, 0}, {6400, 20, 6400}, 30);
  PolyHitList brute = bruteForceCapsule(*data, -1, {0, 20, 0}, {6400, 20, 6400}, 30);
  EXPECT_EQ(polyNumbers(list), polyNumbers(brute));
  EXPECT_GT(list.count, 60);
  EXPECT_LT(data->lastQuery.cellsVisited, 64u * 5);  // a strip, not the 4096 cells of the box
  release(list);
  release(brute);
}

TEST(CollisionQuery, StampWrapAroundKeepsAnswersRight) {
  ref::Rng rng(33);
  const std::vector<CollisionTriangle> tris = test::randomStage(rng, 100, 3000);
  auto data = buildCollisionData(tris, 16, 4, 16);
  data->stamp = 0xFFFFFFFEu;  // the next queries cross the counter's wrap
  for (int i = 0; i < 6; ++i) {
    PolyHitList got = querySphere(*data, -1, {0, 400, 0}, 2500);
    PolyHitList want = bruteForceSphere(*data, -1, {0, 400, 0}, 2500);
    EXPECT_GT(got.count, 0);
    EXPECT_EQ(polyNumbers(got), polyNumbers(want)) << "query " << i;
    release(got);
    release(want);
  }
}

TEST(CollisionQuery, ResultsHeldAtOnceKeepTheirRecords) {
  // Freed results' storage goes to later queries: lists still held must never share it, and a
  // kept block too small for a later, longer result must not be handed to it. Rounds of lists
  // growing from a few records to hundreds, all held until the round ends, freed in a mixed
  // order, each checked against testing every polygon once the whole round is taken.
  ref::Rng rng(34);
  const std::vector<CollisionTriangle> tris = test::randomStage(rng, 400, 3000);
  auto data = buildCollisionData(tris, 16, 4, 16);
  for (int round = 0; round < 4; ++round) {
    std::vector<PolyHitList> held;
    std::vector<float> radii;
    for (int i = 0; i < 7; ++i) radii.push_back(float(200 * (round + 1) * (i + 1)));
    for (float r : radii) held.push_back(querySphere(*data, -1, {0, 400, 0}, r));
    bool someLong = false;
    for (size_t i = 0; i < held.size(); ++i) {
      PolyHitList want = bruteForceSphere(*data, -1, {0, 400, 0}, radii[i]);
      ASSERT_EQ(held[i].count, want.count) << "round " << round << " list " << i;
      if (want.count > 0) {
        EXPECT_EQ(0, std::memcmp(held[i].polys, want.polys, sizeof(PolyHit) * size_t(want.count)))
            << "round " << round << " list " << i;
      }
      someLong |= want.count > 64;
      release(want);
    }
    EXPECT_TRUE(round == 0 || someLong);  // long lists come after short ones were freed
    for (size_t i = 0; i < held.size(); i += 2) release(held[i]);
    for (size_t i = 1; i < held.size(); i += 2) release(held[i]);
  }
}

TEST(CollisionQuery, EmptyDataAndBadGrids) {
  EXPECT_EQ(buildCollisionData({}, 0, 8, 32), nullptr);
  EXPECT_EQ(buildCollisionData({}, 32, -1, 32), nullptr);
  EXPECT_EQ(buildCollisionData({}, 100000, 100000, 100000), nullptr);
  auto none = buildCollisionData({}, 32, 8, 32);
  ASSERT_NE(none, nullptr);
  PolyHitList list = querySphere(*none, -1, {0, 0, 0}, 1e6f);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.polys, nullptr);
  // A triangle with a corner at infinity is numbered but never reported.
  auto odd = buildCollisionData(
      {{{{0, 0, 0}, {INFINITY, 0, 0}, {0, 0, 1}}, 0, 0}, {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, 0, 0}},
      4, 4, 4);
  list = querySphere(*odd, -1, {0, 0, 0}, 10);
  EXPECT_EQ(polyNumbers(list), (std::vector<int>{1}));
  release(list);
}

TEST(CollisionApi, NoModelOrNoDataGivesAnEmptyList) {
  PolyHitList list = collideSphere(-1, -1, {0, 0, 0}, 1000);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.polys, nullptr);
  list = collideCapsule(-1, -1, {0, 0, 0}, {0, 100, 0}, 1000);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(setupCollision(-1, -1, 32, 8, 32), -1);
  freeHitList(&list);
  freeHitList(nullptr);
}

}  // namespace
}  // namespace mirage
