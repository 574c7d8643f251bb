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

}  // namespace mirage
