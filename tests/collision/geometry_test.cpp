// The geometric building blocks against the independent references: thousands of random
// cases, plus the boundary cases where a sign or a clamp decides.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/collision/box_cull.h"
#include "platform/collision/closest_point_triangle.h"
#include "platform/collision/segment_segment_distance.h"
#include "platform/collision/segment_triangle_distance.h"
#include "platform/collision/segment_triangle_intersect.h"
#include "reference.h"

namespace mirage {
namespace {

using ref::P3;

// Hands a point computed by the code under test back to the reference, so a test can ask how far
// it lies from the triangle or segment it should be on.
P3 refOf(DVec3 v) {
  return {v.x, v.y, v.z};
}
// Random inputs are drawn once as float vectors. This feeds them to the double functions while
// ref::of feeds the same vectors to the reference, so both sides start from the same coordinates.
DVec3 d3(Vec3 v) {
  return toDouble(v);
}

// A point on the triangle at random barycentric weights (corners and edges included now and
// then), pushed off it along a random direction.
Vec3 nearTriangle(ref::Rng& rng, Vec3 a, Vec3 b, Vec3 c, float offset) {
  float u = rng.uniform(0, 1), v = rng.uniform(0, 1);
  // The pair is drawn from a square, half of which lies outside the triangle. Mirroring folds that
  // half back in: 0.7 and 0.6 become 0.3 and 0.4.
  if (u + v > 1) {
    u = 1 - u;
    v = 1 - v;
  }
  // With u at 0 the b term drops out, which puts the point on the edge from a to c.
  if (rng.integer(0, 9) == 0) u = 0;
  const Vec3 on = VecAdd(a, VecAdd(VecScale(VecSub(b, a), u), VecScale(VecSub(c, a), v)));
  return VecAdd(on, rng.point(offset));
}

TEST(ClosestPointOnTriangle, MatchesReferenceOnRandomCases) {
  ref::Rng rng(11);
  for (int i = 0; i < 5000; ++i) {
    const Vec3 a = rng.point(1000), b = rng.point(1000), c = rng.point(1000);
    // Odd cases take a point from a wider range than the corners. Even cases stay near the
    // triangle, where the choice between face, edge and corner is closest.
    const Vec3 p = i % 2 ? rng.point(1500) : nearTriangle(rng, a, b, c, 50);
    const DVec3 got = closestPointOnTriangle(d3(p), d3(a), d3(b), d3(c));
    const long double want =
        ref::pointTriangleDistSq(ref::of(p), ref::of(a), ref::of(b), ref::of(c));
    // Only the distance is compared with the reference. Together with the check below this still
    // pins the point, because a triangle has just one point at the least distance.
    ASSERT_NEAR(std::sqrt(lengthSq(got - d3(p))), std::sqrt(double(want)), 1e-6) << "case " << i;
    // The answer lies on the triangle.
    ASSERT_NEAR(double(ref::pointTriangleDistSq(refOf(got), ref::of(a), ref::of(b), ref::of(c))),
                0.0, 1e-9);
  }
}

TEST(ClosestPointOnTriangle, RegionsAndDegenerateTriangles) {
  // A right triangle in the plane y = 0 with legs of 10, so each answer can be worked by hand. For
  // {8, 0, 8} the long edge is x + z = 10; the sum is 6 too large, so 3 comes off each and leaves
  // {5, 0, 5}. The collinear rows have no area and must behave as the segment from 0 to 20.
  const DVec3 a{0, 0, 0}, b{10, 0, 0}, c{0, 0, 10};
  struct Case {
    const char* what;
    DVec3 p, a, b, c, want;
  } cases[] = {
      {"above the face", {2, 5, 3}, a, b, c, {2, 0, 3}},
      {"beyond corner a", {-3, 1, -4}, a, b, c, a},
      {"beyond corner b", {14, -2, -1}, a, b, c, b},
      {"beyond corner c", {-1, 0, 12}, a, b, c, c},
      {"beyond edge ab", {5, 3, -7}, a, b, c, {5, 0, 0}},
      {"beyond edge bc", {8, 0, 8}, a, b, c, {5, 0, 5}},
      {"on edge ca", {0, 0, 4}, a, b, c, {0, 0, 4}},
      {"collinear corners", {5, 5, 0}, a, b, {20, 0, 0}, {5, 0, 0}},
      {"collinear, past the far end", {25, 0, 0}, a, b, {20, 0, 0}, {20, 0, 0}},
      {"all corners at one point", {1, 1, 1}, a, a, a, a},
  };
  for (const Case& k : cases) {
    // EXPECT lets every row report by name, whereas the random loops use ASSERT and stop at the
    // first failing case.
    const DVec3 got = closestPointOnTriangle(k.p, k.a, k.b, k.c);
    EXPECT_NEAR(got.x, k.want.x, 1e-12) << k.what;
    EXPECT_NEAR(got.y, k.want.y, 1e-12) << k.what;
    EXPECT_NEAR(got.z, k.want.z, 1e-12) << k.what;
  }
}

TEST(SegmentSegmentDistance, MatchesReferenceOnRandomCases) {
  ref::Rng rng(12);
  for (int i = 0; i < 4000; ++i) {
    const Vec3 p1 = rng.point(1000), q1 = rng.point(1000);
    Vec3 p2 = rng.point(1000), q2 = rng.point(1000);
    // A negative factor makes the second segment run the opposite way, and one near 0 shrinks it
    // almost to a point. Parallel segments can have many closest pairs, so the test below checks
    // the reported points for consistency instead of comparing them with particular expected
    // points.
    if (i % 4 == 0) q2 = VecAdd(p2, VecScale(VecSub(q1, p1), rng.uniform(-2, 2)));  // parallel
    const SegmentPair got = segmentSegmentClosest(d3(p1), d3(q1), d3(p2), d3(q2));
    const long double want =
        ref::segmentSegmentDistSq(ref::of(p1), ref::of(q1), ref::of(p2), ref::of(q2));
    ASSERT_NEAR(std::sqrt(got.distSq), std::sqrt(double(want)), 1e-6) << "case " << i;
    // The reported points lie on their segments and are as far apart as reported.
    ASSERT_NEAR(double(ref::pointSegmentDistSq(refOf(got.onFirst), ref::of(p1), ref::of(q1))), 0,
                1e-9);
    ASSERT_NEAR(double(ref::pointSegmentDistSq(refOf(got.onSecond), ref::of(p2), ref::of(q2))), 0,
                1e-9);
    ASSERT_NEAR(lengthSq(got.onFirst - got.onSecond), got.distSq, 1e-6);
  }
}

// Expected values are squared distances. In the row offset along the axis, x and z differ by 300
// and 400, giving 250000, and the heights leave a gap of 900 - 700 = 200, giving 40000 more. In
// the last row the nearest point is the end {3, 0, 0}, so 3 and 4 give 25.
TEST(SegmentSegmentDistance, ParallelCollinearAndPointSegments) {
  struct Case {
    const char* what;
    DVec3 p1, q1, p2, q2;
    double distSq;
  } cases[] = {
      {"parallel verticals 400 apart", {0, 0, 0}, {0, 700, 0}, {400, 0, 0}, {400, 700, 0}, 160000},
      {"parallel, offset along the axis",
       {0, 0, 0},
       {0, 700, 0},
       {300, 900, 400},
       {300, 1600, 400},
       250000 + 40000},
      {"collinear and overlapping", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {20, 0, 0}, 0},
      {"collinear with a gap", {0, 0, 0}, {10, 0, 0}, {13, 0, 0}, {20, 0, 0}, 9},
      {"crossing", {-5, 0, 0}, {5, 0, 0}, {0, -5, 0}, {0, 5, 0}, 0},
      {"skew", {-5, 0, 0}, {5, 0, 0}, {0, -5, 3}, {0, 5, 3}, 9},
      {"end touches the other's middle", {0, 0, 0}, {0, 4, 0}, {-3, 4, 0}, {3, 4, 0}, 0},
      {"both points", {1, 2, 3}, {1, 2, 3}, {1, 2, 7}, {1, 2, 7}, 16},
      {"first a point", {0, 5, 0}, {0, 5, 0}, {-3, 0, 0}, {3, 0, 0}, 25},
      {"second a point", {-3, 0, 0}, {3, 0, 0}, {6, 4, 0}, {6, 4, 0}, 25},
  };
  for (const Case& k : cases) {
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the rows expecting 0 need a
    // result that is zero for all practical purposes.
    EXPECT_DOUBLE_EQ(segmentSegmentClosest(k.p1, k.q1, k.p2, k.q2).distSq, k.distSq) << k.what;
  }
}

TEST(SegmentTriangleDistance, MatchesReferenceOnRandomCases) {
  ref::Rng rng(13);
  for (int i = 0; i < 3000; ++i) {
    const Vec3 a = rng.point(1000), b = rng.point(1000), c = rng.point(1000);
    Vec3 p, q;
    switch (i % 3) {
      case 0:  // anywhere
        p = rng.point(1500);
        q = rng.point(1500);
        break;
      case 1:  // through a point near the triangle, often crossing it
        p = nearTriangle(rng, a, b, c, 5);
        q = VecAdd(p, rng.point(400));
        // p moves last because q is measured from its old place. The two shifts are separate
        // draws, so the segment passes by the near point and need not run exactly through it.
        p = VecSub(p, rng.point(400));
        break;
      default:  // short segment close to the triangle
        p = nearTriangle(rng, a, b, c, 60);
        q = VecAdd(p, rng.point(30));
        break;
    }
    const double got = segmentTriangleDistSq(d3(p), d3(q), d3(a), d3(b), d3(c));
    const long double want =
        ref::segmentTriangleDistSq(ref::of(p), ref::of(q), ref::of(a), ref::of(b), ref::of(c));
    // Taking the root magnifies errors near a crossing: a squared distance that is off by 1e-10
    // from zero already reads as 1e-5.
    ASSERT_NEAR(std::sqrt(got), std::sqrt(double(want)), 1e-5) << "case " << i;
  }
}

TEST(SegmentTriangleDistance, InPlaneParallelAndDegenerate) {
  // Beside the edge, the vertical segment at x = z = 12 is nearest to {5, 0, 5}, 7 away on both
  // axes, hence 2 * 7 * 7. The flat triangle is the segment from 0 to 20 on the x axis, and a
  // segment crossing 2 above it gives 4.
  const DVec3 a{0, 0, 0}, b{10, 0, 0}, c{0, 0, 10};
  struct Case {
    const char* what;
    DVec3 p, q, a, b, c;
    double distSq;
  } cases[] = {
      {"crossing the face", {2, -5, 2}, {2, 5, 2}, a, b, c, 0},
      {"end point on the face", {2, 0, 2}, {2, 5, 2}, a, b, c, 0},
      {"stops short above the face", {2, 3, 2}, {2, 9, 2}, a, b, c, 9},
      {"parallel above the face", {1, 4, 1}, {3, 4, 3}, a, b, c, 16},
      {"in the plane, across the triangle", {-5, 0, 2}, {15, 0, 2}, a, b, c, 0},
      {"in the plane, inside", {1, 0, 1}, {2, 0, 2}, a, b, c, 0},
      {"in the plane, outside", {-5, 0, -3}, {15, 0, -3}, a, b, c, 9},
      {"beside an edge", {12, 0, 12}, {12, 7, 12}, a, b, c, 2 * 7 * 7},
      {"flat triangle, segment across it", {5, -1, 0}, {5, 1, 0}, a, b, {20, 0, 0}, 0},
      {"flat triangle, segment above it", {5, 2, -3}, {5, 2, 3}, a, b, {20, 0, 0}, 4},
  };
  for (const Case& k : cases) {
    EXPECT_NEAR(segmentTriangleDistSq(k.p, k.q, k.a, k.b, k.c), k.distSq, 1e-12) << k.what;
  }
}

TEST(SegmentMeetsTriangle, MatchesCramerSolutionOnRandomCases) {
  ref::Rng rng(14);
  int hits = 0, compared = 0;
  for (int i = 0; i < 6000; ++i) {
    const Vec3 a = rng.point(1000), b = rng.point(1000), c = rng.point(1000);
    // A segment through a point near the triangle (or anywhere), reaching either way.
    const Vec3 through = i % 3 == 0 ? rng.point(1500) : nearTriangle(rng, a, b, c, 20);
    const Vec3 dir = rng.point(800);
    // p and q step from the chosen point in opposite directions along dir, so that point stays
    // between them. Either factor may be near 0, which puts an end point close to it.
    const Vec3 p = VecSub(through, VecScale(dir, rng.uniform(0, 1.5f)));
    const Vec3 q = VecAdd(through, VecScale(dir, rng.uniform(0, 1.5f)));
    const ref::Crossing want =
        ref::segmentCrossing(ref::of(p), ref::of(q), ref::of(a), ref::of(b), ref::of(c));
    // So close to a boundary, rounding alone could turn a hit into a miss, and a disagreement
    // would prove nothing.
    if (!want.solvable || want.margin < 1e-9) continue;  // left to the boundary table
    ++compared;
    const SegmentTriangleMeet got = segmentMeetsTriangle(d3(p), d3(q), d3(a), d3(b), d3(c));
    ASSERT_EQ(got.hit, want.hit) << "case " << i;
    if (got.hit) {
      ++hits;
      ASSERT_NEAR(got.point.x, double(want.point.x), 1e-6);
      ASSERT_NEAR(got.point.y, double(want.point.y), 1e-6);
      ASSERT_NEAR(got.point.z, double(want.point.z), 1e-6);
    }
  }
  // Guards the skip above: if a changed generator or margin left few cases to compare, the loop
  // would pass while checking almost nothing.
  EXPECT_GT(compared, 5000);
  EXPECT_GT(hits, 1000);  // the generator makes plenty of both answers
}

TEST(SegmentMeetsTriangle, EdgesCornersEndPointsAndRefusals) {
  // Edges, corners and end points count as meeting the triangle, but a segment lying in its plane
  // does not. The distance table above gives 0 for the same in-plane segment from {-5, 0, 2} to
  // {15, 0, 2}, so the two functions are not interchangeable. The slanted plane is y = x, so a
  // vertical segment at x = 1 meets it at height 1.
  const DVec3 a{0, 0, 0}, b{10, 0, 0}, c{0, 0, 10};
  struct Case {
    const char* what;
    DVec3 p, q, a, b, c;
    bool hit;
    double y;  // height of the meeting point when hit
  } cases[] = {
      {"through the face, downward", {2, 5, 2}, {2, -5, 2}, a, b, c, true, 0},
      {"through the face, upward", {2, -5, 2}, {2, 5, 2}, a, b, c, true, 0},
      {"through an edge", {5, 5, 0}, {5, -5, 0}, a, b, c, true, 0},
      {"through the hypotenuse", {5, 5, 5}, {5, -5, 5}, a, b, c, true, 0},
      {"through a corner", {10, 3, 0}, {10, -3, 0}, a, b, c, true, 0},
      {"start point on the face", {2, 0, 2}, {2, 5, 2}, a, b, c, true, 0},
      {"end point on the face", {2, 5, 2}, {2, 0, 2}, a, b, c, true, 0},
      {"end point on a corner", {0, 5, 0}, {0, 0, 0}, a, b, c, true, 0},
      {"just past the hypotenuse", {5, 5, 5.001}, {5, -5, 5.001}, a, b, c, false, 0},
      {"stops short", {2, 5, 2}, {2, 0.001, 2}, a, b, c, false, 0},
      {"in the plane, across the face", {-5, 0, 2}, {15, 0, 2}, a, b, c, false, 0},
      {"in the plane, inside", {1, 0, 1}, {2, 0, 2}, a, b, c, false, 0},
      {"zero length, on the face", {1, 0, 1}, {1, 0, 1}, a, b, c, false, 0},
      {"parallel above", {1, 3, 1}, {4, 3, 1}, a, b, c, false, 0},
      {"collinear corners", {5, 5, 0}, {5, -5, 0}, a, b, {20, 0, 0}, false, 0},
      {"coincident corners", {0, 5, 0}, {0, -5, 0}, a, a, a, false, 0},
      {"slanted plane", {1, 10, 1}, {1, -10, 1}, {0, 0, 0}, {10, 10, 0}, {0, 0, 10}, true, 1},
  };
  for (const Case& k : cases) {
    const SegmentTriangleMeet got = segmentMeetsTriangle(k.p, k.q, k.a, k.b, k.c);
    EXPECT_EQ(got.hit, k.hit) << k.what;
    // Rows without a hit carry a placeholder height, so it is compared only when both sides report
    // a hit.
    if (got.hit && k.hit) {
      EXPECT_DOUBLE_EQ(got.point.y, k.y) << k.what;
    }
  }
}

// Distance from a point to a box, the way the culling tests must never undercut.
double pointBoxDist(DVec3 p, const Box& box) {
  // The gap is 0 between lo and hi, so a point inside the box has distance 0. It relies on lo not
  // exceeding hi.
  auto gap = [](double v, double lo, double hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0); };
  const double gx = gap(p.x, box.lo.x, box.hi.x), gy = gap(p.y, box.lo.y, box.hi.y),
               gz = gap(p.z, box.lo.z, box.hi.z);
  return std::sqrt(gx * gx + gy * gy + gz * gz);
}

// Sorting the two random corners axis by axis keeps lo at or below hi, which pointBoxDist needs.
Box randomBox(ref::Rng& rng) {
  const Vec3 a = rng.point(500), b = rng.point(500);
  return Box{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
             {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
}

TEST(BoxCulling, SphereAgreesWithPointBoxDistance) {
  ref::Rng rng(15);
  for (int i = 0; i < 5000; ++i) {
    const Box box = randomBox(rng);
    const DVec3 c = d3(rng.point(1000));
    const double r = rng.uniform(0, 600);
    const double dist = pointBoxDist(c, box);
    // At the boundary, rounding decides the answer; exact contact is left to the fixed cases
    // below.
    if (std::fabs(dist - r) < 1e-9) continue;
    ASSERT_EQ(sphereReachesBox(c, r, box), dist <= r) << "case " << i;
  }
  // Exactly touching a face, an edge and a corner counts.
  const Box unit{{0, 0, 0}, {1, 1, 1}};
  // The gaps are 2 for the face, 3 and 4 for the edge, and 2, 3 and 6 for the corner, giving
  // distances of exactly 2, 5 and 7.
  EXPECT_TRUE(sphereReachesBox({3, 0.5, 0.5}, 2, unit));
  EXPECT_TRUE(sphereReachesBox({4, 5, 0.5}, 5, unit));
  EXPECT_TRUE(sphereReachesBox({-2, -3, -6}, 7, unit));
  EXPECT_FALSE(sphereReachesBox({-2, -3, -6}, 6.999, unit));
}

// The capsule test may keep a box it does not reach but must not drop one it does. Both sides are
// checked separately, and distances between r and r * sqrt 3 may go either way.
TEST(BoxCulling, CapsuleNeverRejectsABoxItReaches) {
  ref::Rng rng(16);
  int kept = 0, rejected = 0;
  for (int i = 0; i < 5000; ++i) {
    const Box box = randomBox(rng);
    const DVec3 p = d3(rng.point(1200)), q = d3(rng.point(1200));
    const double r = rng.uniform(0, 300);
    // Reference: the distance from the segment to the box, by search along the segment.
    double lo = 0, hi = 1;
    auto at = [&](double t) { return pointBoxDist(p + (q - p) * t, box); };
    // The distance to a box has a single valley along a straight segment, so dropping the worse
    // third keeps the minimum. After 200 rounds the interval is far narrower than a double can
    // resolve.
    for (int k = 0; k < 200; ++k) {
      const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
      if (at(m1) < at(m2)) {
        hi = m2;
      } else {
        lo = m1;
      }
    }
    // The ends are sampled directly because the search only approaches them. Each value is
    // measured at a real point of the segment, so apart from rounding the result can only be too
    // large.
    const double dist = std::min({at(0), at(1), at((lo + hi) / 2)});
    const bool reaches = capsuleReachesBox(p, q, r, box);
    if (dist <= r - 1e-9) {
      ASSERT_TRUE(reaches) << "case " << i;
    }
    // Beyond the grown box's corners nothing is kept (grown by r on each axis: r * sqrt 3).
    if (dist > r * std::sqrt(3.0) + 1e-9) {
      ASSERT_FALSE(reaches) << "case " << i;
    }
    (reaches ? kept : rejected)++;
  }
  EXPECT_GT(kept, 500);
  EXPECT_GT(rejected, 500);
  // A segment parallel to a face at exactly the radius is kept; just beyond, it is not.
  const Box unit{{0, 0, 0}, {1, 1, 1}};
  // The top face is at y = 1 and grows by the radius 2 to y = 3, right where the segment runs.
  EXPECT_TRUE(capsuleReachesBox({-5, 3, 0.5}, {5, 3, 0.5}, 2, unit));
  EXPECT_FALSE(capsuleReachesBox({-5, 3.001, 0.5}, {5, 3.001, 0.5}, 2, unit));
}

}  // namespace
}  // namespace mirage
