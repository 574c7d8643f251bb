// Generated stages for the query tests: floors, walls, slopes and a few awkward triangles.
#pragma once

#include <vector>

#include "platform/collision/collision_data.h"
#include "reference.h"

namespace mirage::test {

// A random stage inside [-extent, extent] on x and z: floors at several heights, walls,
// slopes, scattered small triangles, a couple of degenerate ones and one huge triangle,
// spread over a few frames and meshes.
std::vector<CollisionTriangle> randomStage(ref::Rng& rng, int quads, float extent);

// Polygon numbers of a result, in result order.
std::vector<int> polyNumbers(const PolyHitList& list);

}  // namespace mirage::test
