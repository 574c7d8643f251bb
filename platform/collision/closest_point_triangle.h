// Closest point on a triangle to a point.
#pragma once

#include "platform/collision/dvec3.h"

namespace mirage {

// The point of triangle (a, b, c) nearest to p. Follows Ericson's Voronoi-region walk
// ("Real-Time Collision Detection", 5.1.5): decide which vertex, edge or face region of the
// triangle p projects into and return the projection onto that feature. A triangle whose
// corners are collinear (or coincide) has no face region; it is treated as its three edges.
DVec3 closestPointOnTriangle(DVec3 p, DVec3 a, DVec3 b, DVec3 c);

// Closest point on segment (a, b) to p, clamped to the segment.
DVec3 closestPointOnSegment(DVec3 p, DVec3 a, DVec3 b);

}  // namespace mirage
