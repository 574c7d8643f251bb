// Shortest distance between two segments.
#pragma once

#include "platform/collision/dvec3.h"

namespace mirage {

struct SegmentPair {
  double distSq;   // squared distance between the closest points
  DVec3 onFirst;   // closest point on (p1, q1)
  DVec3 onSecond;  // closest point on (p2, q2)
};

// Closest points of segments (p1, q1) and (p2, q2). Follows Ericson's clamped
// parametric solution ("Real-Time Collision Detection", 5.1.9): minimise
// |p1 + s d1 - p2 - t d2|^2 over the unit square, clamping s, recomputing t for the clamped s
// and clamping again. Parallel segments (and points) take s = 0 first. The end points of each
// segment against the other are candidates too, which keeps nearly parallel segments exact.
SegmentPair segmentSegmentClosest(DVec3 p1, DVec3 q1, DVec3 p2, DVec3 q2);

// ---- implementation ----

namespace detail {
inline double clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
}  // namespace detail

inline SegmentPair segmentSegmentClosest(DVec3 p1, DVec3 q1, DVec3 p2, DVec3 q2) {
  const DVec3 d1 = q1 - p1;
  const DVec3 d2 = q2 - p2;
  const DVec3 r = p1 - p2;
  const double a = dot(d1, d1);
  const double e = dot(d2, d2);
  const double f = dot(d2, r);
  double s = 0;
  double t = 0;

  if (a <= 0 && e <= 0) {
    // Step 1: both segments are points.
  } else if (a <= 0) {
    // Step 2: the first segment is a point; project it onto the second.
    t = detail::clamp01(f / e);
  } else {
    const double c = dot(d1, r);
    if (e <= 0) {
      // Step 3: the second segment is a point; project it onto the first.
      s = detail::clamp01(-c / a);
    } else {
      // Step 4: general case. Solve for s on the infinite lines (s = 0 when parallel),
      // then find t for that s; if t leaves [0, 1], clamp it and solve s again.
      const double b = dot(d1, d2);
      const double denom = a * e - b * b;
      if (denom > 0) s = detail::clamp01((b * f - c * e) / denom);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = detail::clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = detail::clamp01((b - c) / a);
      }
    }
  }

  SegmentPair best{lengthSq((p1 + d1 * s) - (p2 + d2 * t)), p1 + d1 * s, p2 + d2 * t};

  // Step 5: nearly parallel segments make the solve of step 4 ill-conditioned, and the
  // answer then lies at (or next to) an end point of one of them. Each end point against the
  // other segment is a true pair of points on the two segments, so keeping the closest of
  // these candidates can only make the answer more exact, never smaller than the truth.
  auto consider = [&best](DVec3 onFirst, DVec3 onSecond) {
    const double d = lengthSq(onFirst - onSecond);
    if (d < best.distSq) best = {d, onFirst, onSecond};
  };
  auto onSegment = [](DVec3 x, DVec3 from, DVec3 dir, double len2) {
    if (len2 <= 0) return from;
    return from + dir * detail::clamp01(dot(x - from, dir) / len2);
  };
  consider(p1, onSegment(p1, p2, d2, e));
  consider(q1, onSegment(q1, p2, d2, e));
  consider(onSegment(p2, p1, d1, a), p2);
  consider(onSegment(q2, p1, d1, a), q2);
  return best;
}

}  // namespace mirage
