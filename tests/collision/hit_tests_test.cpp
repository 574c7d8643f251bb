// The game's hit tests through the platform API: strict comparisons at exactly the radius,
// the segment test's edge rules, the actor capsules 400 apart.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"
#include "reference.h"

namespace {

using mirage::ref::of;

// The long edge runs where x + z = 1000, which puts a probe at x = z = 501 just outside.
const Vec3 kA{0, 0, 0}, kB{1000, 0, 0}, kC{0, 0, 1000};  // a floor triangle at y = 0

// A distance equal to the radius is a miss, so radius 0 misses even an axis that pierces the
// floor. The row with radius -5 catches a comparison made on squares alone, since 25 would exceed
// the distance 0.
TEST(CapsuleTriangleHit, StrictlyCloserThanTheRadius) {
  struct Case {
    const char* what;
    Vec3 p, q;
    float r;
    int hit;
  } cases[] = {
      {"axis ends exactly r above the floor", {100, 200, 100}, {100, 900, 100}, 200, 0},
      {"a hair closer", {100, 199.99f, 100}, {100, 900, 100}, 200, 1},
      {"exactly r beside a corner", {-200, 0, 0}, {-200, 700, 0}, 200, 0},
      {"exactly r beside an edge", {500, 0, -200}, {500, 700, -200}, 200, 0},
      {"beside an edge, closer", {500, 0, -150}, {500, 700, -150}, 200, 1},
      {"axis through the floor", {100, -100, 100}, {100, 600, 100}, 200, 1},
      {"lying in the floor's plane", {-500, 0, 100}, {1500, 0, 100}, 1, 1},
      {"radius 0 never touches", {100, -100, 100}, {100, 600, 100}, 0, 0},
      {"negative radius never touches", {100, -100, 100}, {100, 600, 100}, -5, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(capsuleTriangleHit(k.p, k.q, k.r, kA, kB, kC), k.hit) << k.what;
  }
  // A wall exactly 200 from the actor's axis does not touch (the slide relies on it).
  const Vec3 w0{200, 0, -500}, w1{200, 2000, -500}, w2{200, 0, 500};
  // The wall stands at x = 200 and the axis at x = 0. Moving the axis by 0.5 leaves 199.5, which
  // is a hit.
  EXPECT_EQ(capsuleTriangleHit({0, 0, 0}, {0, 700, 0}, 200, w0, w1, w2), 0);
  EXPECT_EQ(capsuleTriangleHit({0.5f, 0, 0}, {0.5f, 700, 0}, 200, w0, w1, w2), 1);
}

TEST(CapsuleTriangleHit, AgreesWithReferenceAwayFromTheBoundary) {
  mirage::ref::Rng rng(21);
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    const Vec3 a = rng.point(1000), b = rng.point(1000), c = rng.point(1000);
    const Vec3 p = rng.point(1200), q = VecAdd(p, rng.point(700));
    const float r = rng.uniform(1, 500);
    const double dist =
        std::sqrt(double(mirage::ref::segmentTriangleDistSq(of(p), of(q), of(a), of(b), of(c))));
    // The reference and the tested code round differently, so a distance this near the radius
    // could fall on either side.
    if (std::fabs(dist - r) < 1e-5) continue;
    const int want = dist < r ? 1 : 0;
    ASSERT_EQ(capsuleTriangleHit(p, q, r, a, b, c), want) << "case " << i;
    hits += want;
  }
  // Ensures that the random cases really produce hits, since a run of misses alone would say
  // little.
  EXPECT_GT(hits, 400);
}

// Unlike the capsule test, contact counts here: edges, corners and both end points are hits.
// Probes in or parallel to the plane are refused, and so is the triangle with its corners in one
// line, though the probe passes through that line at x = 500. Swapping two corners must not change
// the answer.
TEST(SegmentTriangleHit, EdgesEndPointsAndRefusals) {
  struct Case {
    const char* what;
    Vec3 p, q, a, b, c;
    int hit;
    Vec3 point;
  } cases[] = {
      {"floor probe through the face",
       {100, 700, 100},
       {100, -40, 100},
       kA,
       kB,
       kC,
       1,
       {100, 0, 100}},
      {"through a shared edge", {500, 700, 0}, {500, -40, 0}, kA, kB, kC, 1, {500, 0, 0}},
      {"through a corner", {0, 700, 0}, {0, -40, 0}, kA, kB, kC, 1, {0, 0, 0}},
      {"probe ending on the floor", {100, 700, 100}, {100, 0, 100}, kA, kB, kC, 1, {100, 0, 100}},
      {"probe starting on the floor", {100, 0, 100}, {100, 700, 100}, kA, kB, kC, 1, {100, 0, 100}},
      {"stops 1 above", {100, 700, 100}, {100, 1, 100}, kA, kB, kC, 0, {}},
      {"outside the hypotenuse", {501, 700, 501}, {501, -40, 501}, kA, kB, kC, 0, {}},
      {"in the plane", {-10, 0, 100}, {600, 0, 100}, kA, kB, kC, 0, {}},
      {"parallel to the plane", {-10, 5, 100}, {600, 5, 100}, kA, kB, kC, 0, {}},
      {"degenerate triangle", {500, 700, 0}, {500, -40, 0}, kA, kB, {2000, 0, 0}, 0, {}},
      {"back face counts too", {100, 700, 100}, {100, -40, 100}, kA, kC, kB, 1, {100, 0, 100}},
  };
  for (const Case& k : cases) {
    const LineHit got = segmentTriangleHit(k.p, k.q, k.a, k.b, k.c);
    EXPECT_EQ(got.hit, k.hit) << k.what;
    // The point is checked only on a hit; rows that expect a miss leave it empty and say nothing
    // about its value.
    if (k.hit && got.hit) {
      EXPECT_FLOAT_EQ(got.point.x, k.point.x) << k.what;
      EXPECT_FLOAT_EQ(got.point.y, k.point.y) << k.what;
      EXPECT_FLOAT_EQ(got.point.z, k.point.z) << k.what;
    }
  }
}

TEST(CapsuleCapsuleHit, ActorBodies) {
  const Vec3 up{0, 700, 0};
  // Stands two actors on their feet points, each with an axis 700 long and a radius of 200, so
  // they touch when the axes are closer than 400.
  auto touch = [&](Vec3 a, Vec3 b) {
    return capsuleCapsuleHit(a, VecAdd(a, up), 200, b, VecAdd(b, up), 200);
  };
  // Along (0.6, 0.8) the offsets 240 and 320 give exactly 400. With feet 300 apart in height the
  // axes still overlap, so only the sideways 400 counts. Feet 1100 apart leave 1100 - 700 = 400
  // between the ends, a miss, and 1099 leaves 399, a hit.
  struct Case {
    const char* what;
    Vec3 a, b;
    int hit;
  } cases[] = {
      {"exactly 400 apart along x", {0, 0, 0}, {400, 0, 0}, 0},
      {"exactly 400 apart along (0.6, 0.8)", {0, 0, 0}, {240, 0, 320}, 0},
      {"exactly 400 apart, heights differ", {0, 0, 0}, {-400, 300, 0}, 0},
      {"399.99 apart", {0, 0, 0}, {399.99f, 0, 0}, 1},
      {"380 apart", {1000, 50, 1000}, {1380, 50, 1000}, 1},
      {"coincident feet", {7, 7, 7}, {7, 7, 7}, 1},
      {"1200 above, 100 away", {0, 0, 0}, {100, 1200, 0}, 0},
      {"ends exactly 400 apart vertically", {0, 0, 0}, {0, 1100, 0}, 0},
      {"ends 399 apart vertically", {0, 0, 0}, {0, 1099, 0}, 1},
  };
  for (const Case& k : cases) EXPECT_EQ(touch(k.a, k.b), k.hit) << k.what;
  // Two points of radius 0 in the same place have distance 0, which is not less than 0, so even
  // these miss.
  EXPECT_EQ(capsuleCapsuleHit({0, 0, 0}, {0, 0, 0}, 0, {0, 0, 0}, {0, 0, 0}, 0), 0);
}

TEST(CapsuleCapsuleHit, AgreesWithReferenceAwayFromTheBoundary) {
  mirage::ref::Rng rng(22);
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    const Vec3 a0 = rng.point(1000), a1 = rng.point(1000), b0 = rng.point(1000),
               b1 = rng.point(1000);
    const float ra = rng.uniform(0, 300), rb = rng.uniform(0, 300);
    const double dist =
        std::sqrt(double(mirage::ref::segmentSegmentDistSq(of(a0), of(a1), of(b0), of(b1))));
    // The radii are added as doubles so that the expected reach does not pick up the rounding of a
    // float sum.
    const double reach = double(ra) + double(rb);
    if (std::fabs(dist - reach) < 1e-5) continue;
    const int want = dist < reach ? 1 : 0;
    ASSERT_EQ(capsuleCapsuleHit(a0, a1, ra, b0, b1, rb), want) << "case " << i;
    hits += want;
  }
  // As with the triangle test, a minimum number of hits keeps the comparison from passing on
  // misses alone.
  EXPECT_GT(hits, 400);
}

}  // namespace
