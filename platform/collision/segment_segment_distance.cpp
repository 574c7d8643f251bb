#include "platform/collision/segment_segment_distance.h"

namespace mirage {

namespace {
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

SegmentPair segmentSegmentClosest(DVec3 p1, DVec3 q1, DVec3 p2, DVec3 q2) {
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
    t = clamp01(f / e);
  } else {
    const double c = dot(d1, r);
    if (e <= 0) {
      // Step 3: the second segment is a point; project it onto the first.
      s = clamp01(-c / a);
    } else {
      // Step 4: general case. Solve for s on the infinite lines (s = 0 when parallel),
      // then find t for that s; if t leaves [0, 1], clamp it and solve s again.
      const double b = dot(d1, d2);
      const double denom = a * e - b * b;
      if (denom > 0) s = clamp01((b * f - c * e) / denom);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = clamp01((b - c) / a);
      }
    }
  }

  const DVec3 c1 = p1 + d1 * s;
  const DVec3 c2 = p2 + d2 * t;
  return {lengthSq(c1 - c2), c1, c2};
}

}  // namespace mirage
