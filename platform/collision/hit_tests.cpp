// The game's three geometric hit tests. Each widens its float arguments to doubles, so the
// strict "closer than the radius" rule is decided on the exact values at the boundaries the
// game relies on (two actor capsules exactly 400 apart do not touch).
#include "platform/collision/segment_segment_distance.h"
#include "platform/collision/segment_triangle_distance.h"
#include "platform/collision/segment_triangle_intersect.h"
#include "platform/platform.h"

using mirage::toDouble;

int capsuleTriangleHit(Vec3 a, Vec3 b, float r, Vec3 v0, Vec3 v1, Vec3 v2) {
  // A distance is never negative, so it is never strictly below a radius of 0 or less.
  if (!(r > 0)) return 0;
  const double rd = r;
  const double distSq = mirage::segmentTriangleDistSq(toDouble(a), toDouble(b), toDouble(v0),
                                                      toDouble(v1), toDouble(v2));
  return distSq < rd * rd ? 1 : 0;
}

LineHit segmentTriangleHit(Vec3 a, Vec3 b, Vec3 v0, Vec3 v1, Vec3 v2) {
  const mirage::SegmentTriangleMeet meet = mirage::segmentMeetsTriangle(
      toDouble(a), toDouble(b), toDouble(v0), toDouble(v1), toDouble(v2));
  if (!meet.hit) return LineHit{0, {0, 0, 0}};
  return LineHit{1, mirage::toFloat(meet.point)};
}

int capsuleCapsuleHit(Vec3 a0, Vec3 a1, float ra, Vec3 b0, Vec3 b1, float rb) {
  const double reach = double(ra) + double(rb);
  if (!(reach > 0)) return 0;
  const double distSq =
      mirage::segmentSegmentClosest(toDouble(a0), toDouble(a1), toDouble(b0), toDouble(b1)).distSq;
  return distSq < reach * reach ? 1 : 0;
}
