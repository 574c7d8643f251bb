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

}  // namespace mirage
