// Whether a segment meets a triangle, and where.
#pragma once

#include "platform/collision/dvec3.h"

namespace mirage {

struct SegmentTriangleMeet {
  bool hit;
  DVec3 point;  // where the segment crosses the triangle's plane (valid when hit)
};

// Segment (p, q) against triangle (a, b, c), either side facing. Follows the
// plane-then-triple-product test (Ericson, "Real-Time Collision Detection", 5.3.4 and 5.3.6):
// the end points' signed distances to the plane must not lie strictly on the same side, and
// the line through the segment must pass on the same side of (or through) all three edges,
// measured by the scalar triple products [pq, pa, pb], [pq, pb, pc], [pq, pc, pa].
// Touching counts: an end point on the plane, a crossing through an edge or a corner.
// A segment lying in the plane, a zero-length segment inside the plane, and a degenerate
// triangle (no usable normal) never meet. `minCrossSq` sets what counts as degenerate: the
// game's segment test uses the normal rule (kDegenerateCrossSq); the distance test passes 0 so
// that only truly flat triangles are left to their edges.
SegmentTriangleMeet segmentMeetsTriangle(DVec3 p, DVec3 q, DVec3 a, DVec3 b, DVec3 c,
                                         double minCrossSq = kDegenerateCrossSq);

// ---- implementation ----

inline SegmentTriangleMeet segmentMeetsTriangle(DVec3 p, DVec3 q, DVec3 a, DVec3 b, DVec3 c,
                                                double minCrossSq) {
  const SegmentTriangleMeet miss{false, {0, 0, 0}};

  // Step 1: a triangle without a usable normal is never met.
  const DVec3 n = cross(b - a, c - a);
  const double nSq = lengthSq(n);
  if (nSq < minCrossSq || nSq == 0) return miss;

  // Step 2: signed distances of the end points to the plane (scaled by |n|). Both on one
  // side: no meeting. Both on the plane: the segment lies in the plane.
  const double dp = dot(n, p - a);
  const double dq = dot(n, q - a);
  if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0)) return miss;
  if (dp == 0 && dq == 0) return miss;

  // Step 3: the line must pass each edge on the same side (zero = through the edge).
  const DVec3 pq = q - p;
  const DVec3 pa = a - p;
  const DVec3 pb = b - p;
  const DVec3 pc = c - p;
  const double u = dot(pq, cross(pb, pc));
  const double v = dot(pq, cross(pc, pa));
  const double w = dot(pq, cross(pa, pb));
  const bool allNonNegative = u >= 0 && v >= 0 && w >= 0;
  const bool allNonPositive = u <= 0 && v <= 0 && w <= 0;
  if (!allNonNegative && !allNonPositive) return miss;

  // Step 4: the crossing point lies on the segment at the plane.
  const double t = dp / (dp - dq);
  return {true, p + pq * t};
}

}  // namespace mirage
