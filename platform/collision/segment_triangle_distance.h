// Shortest distance between a segment and a triangle.
#pragma once

#include <algorithm>

#include "platform/collision/closest_point_triangle.h"
#include "platform/collision/dvec3.h"
#include "platform/collision/segment_segment_distance.h"
#include "platform/collision/segment_triangle_intersect.h"

namespace mirage {

// Squared shortest distance between segment (p, q) and triangle (a, b, c). The two are
// convex, so either they meet (distance 0) or the closest pair has one member on the
// other's boundary: an end point of the segment against the triangle, or the segment against
// one of the three edges (Ericson, "Real-Time Collision Detection", 5.1.10). The answer is
// the smallest of those five distances, or 0 when the segment crosses the triangle.
double segmentTriangleDistSq(DVec3 p, DVec3 q, DVec3 a, DVec3 b, DVec3 c);

// ---- implementation ----

inline double segmentTriangleDistSq(DVec3 p, DVec3 q, DVec3 a, DVec3 b, DVec3 c) {
  // Step 1: a crossing segment is at distance 0. (Segments in the plane are not crossings
  // for this test; the edge and end-point distances below cover them.)
  if (segmentMeetsTriangle(p, q, a, b, c, 0).hit) return 0;

  // Step 2: the segment against each edge.
  double best = segmentSegmentClosest(p, q, a, b).distSq;
  best = std::min(best, segmentSegmentClosest(p, q, b, c).distSq);
  best = std::min(best, segmentSegmentClosest(p, q, c, a).distSq);

  // Step 3: each end point against the whole triangle.
  best = std::min(best, lengthSq(p - closestPointOnTriangle(p, a, b, c)));
  best = std::min(best, lengthSq(q - closestPointOnTriangle(q, a, b, c)));
  return best;
}

}  // namespace mirage
