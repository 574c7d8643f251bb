// Box culling for sphere and capsule queries: cheap, conservative rejection of a triangle's
// (or a grid cell's) axis-aligned box before the exact distance test.
#pragma once

#include "platform/collision/dvec3.h"

namespace mirage {

struct Box {
  DVec3 lo, hi;
};

// True when the sphere (centre, radius) can reach the box: the squared distance from the
// centre to the box, summed per axis from the gap outside the slab (Arvo, "A Simple Method
// for Box-Sphere Intersection Testing", Graphics Gems, 1990), is at most radius^2.
bool sphereReachesBox(DVec3 centre, double radius, const Box& box);

// True when the capsule (segment p-q, radius) can reach the box: the segment meets the box
// grown by the radius on every side, by the slab method (Kay and Kajiya 1986; Ericson,
// "Real-Time Collision Detection", 5.3.3). The grown box holds the box's rounded
// neighbourhood, so this never rejects a box the capsule reaches; it may keep a few near the
// grown corners that it does not.
bool capsuleReachesBox(DVec3 p, DVec3 q, double radius, const Box& box);

// The same test prepared once for one capsule and run against many boxes (the grid's cells,
// the triangles' boxes): the segment's inverse direction is worked out up front.
struct CapsuleBoxCull {
  CapsuleBoxCull(DVec3 p, DVec3 q, double radius);
  bool reaches(const Box& box) const;

  double start[3], inv[3], radius;
  bool parallel[3];
};

// ---- implementation ----

inline bool sphereReachesBox(DVec3 centre, double radius, const Box& box) {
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

inline CapsuleBoxCull::CapsuleBoxCull(DVec3 p, DVec3 q, double r) : radius(r) {
  const double s[3] = {p.x, p.y, p.z};
  const double d[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
  for (int k = 0; k < 3; ++k) {
    start[k] = s[k];
    parallel[k] = d[k] == 0;
    inv[k] = parallel[k] ? 0 : 1.0 / d[k];
  }
}

inline bool CapsuleBoxCull::reaches(const Box& box) const {
  const double lo[3] = {box.lo.x - radius, box.lo.y - radius, box.lo.z - radius};
  const double hi[3] = {box.hi.x + radius, box.hi.y + radius, box.hi.z + radius};
  double tMin = 0;
  double tMax = 1;
  for (int k = 0; k < 3; ++k) {
    if (parallel[k]) {
      // Parallel to this slab: inside it or never.
      if (start[k] < lo[k] || start[k] > hi[k]) return false;
      continue;
    }
    // Step: clip the parameter range to where the segment is inside this slab.
    double t0 = (lo[k] - start[k]) * inv[k];
    double t1 = (hi[k] - start[k]) * inv[k];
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

inline bool capsuleReachesBox(DVec3 p, DVec3 q, double radius, const Box& box) {
  return CapsuleBoxCull(p, q, radius).reaches(box);
}

}  // namespace mirage
