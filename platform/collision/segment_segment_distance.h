// Shortest distance between two segments.
#pragma once

#include "platform/collision/dvec3.h"

namespace mirage {

struct SegmentPair {
  double distSq;  // squared distance between the closest points
  DVec3 onFirst;  // closest point on (p1, q1)
  DVec3 onSecond; // closest point on (p2, q2)
};

// Closest points of segments (p1, q1) and (p2, q2). Follows Ericson's clamped
// parametric solution ("Real-Time Collision Detection", 5.1.9): minimise
// |p1 + s d1 - p2 - t d2|^2 over the unit square, clamping s, recomputing t for the clamped s
// and clamping again. Parallel segments (and points) take s = 0 first. The end points of each
// segment against the other are candidates too, which keeps nearly parallel segments exact.
SegmentPair segmentSegmentClosest(DVec3 p1, DVec3 q1, DVec3 p2, DVec3 q2);

}  // namespace mirage
