// Shortest distance between a segment and a triangle.
#pragma once

#include "platform/collision/dvec3.h"

namespace mirage {

// Squared shortest distance between segment (p, q) and triangle (a, b, c). The two are
// convex, so either they meet (distance 0) or the closest pair has one member on the
// other's boundary: an end point of the segment against the triangle, or the segment against
// one of the three edges (Ericson, "Real-Time Collision Detection", 5.1.10). The answer is
// the smallest of those five distances, or 0 when the segment crosses the triangle.
double segmentTriangleDistSq(DVec3 p, DVec3 q, DVec3 a, DVec3 b, DVec3 c);

}  // namespace mirage
