#include "platform/collision/box_cull.h"

namespace mirage {

bool sphereReachesBox(DVec3 centre, double radius, const Box& box) {
  const double c[3] = {centre.x, centre.y, centre.z};
  const double lo[3] = {box.lo.x, box.lo.y, box.lo.z};
  const double hi[3] = {box.hi.x, box.hi.y, box.hi.z};
  double distSq = 0;
  for (int k = 0; k < 3; ++k) {
    // Gap between the centre and the slab along this axis (0 inside it).
    if (c[k] < lo[k]) {
      distSq += (lo[k] - c[k]) * (lo[k] - c[k]);
    } else if (c[k] > hi[k]) {
      distSq += (c[k] - hi[k]) * (c[k] - hi[k]);
    }
  }
  return distSq <= radius * radius;
}

bool capsuleReachesBox(DVec3 p, DVec3 q, double radius, const Box& box) {
  const double s[3] = {p.x, p.y, p.z};
  const double d[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
  const double lo[3] = {box.lo.x - radius, box.lo.y - radius, box.lo.z - radius};
  const double hi[3] = {box.hi.x + radius, box.hi.y + radius, box.hi.z + radius};
  double tMin = 0;
  double tMax = 1;
  for (int k = 0; k < 3; ++k) {
    if (d[k] == 0) {
      // Parallel to this slab: inside it or never.
      if (s[k] < lo[k] || s[k] > hi[k]) return false;
      continue;
    }
    // Step: clip the parameter range to where the segment is inside this slab.
    const double inv = 1.0 / d[k];
    double t0 = (lo[k] - s[k]) * inv;
    double t1 = (hi[k] - s[k]) * inv;
    if (t0 > t1) {
      const double tmp = t0;
      t0 = t1;
      t1 = tmp;
    }
    if (t0 > tMin) tMin = t0;
    if (t1 < tMax) tMax = t1;
    if (tMin > tMax) return false;
  }
  return true;
}

}  // namespace mirage
