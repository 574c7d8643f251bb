// Gathering a model's collision polygons at its current placement.
#pragma once

#include <vector>

#include "platform/collision/collision_data.h"
#include "platform/model/model_data.h"

namespace mirage {

// Appends the triangles of frame `frame` (-1: every frame) of the instance in world
// coordinates, numbered in mesh order then face order. A static mesh is placed by its
// frame's world matrix. A skinned mesh is taken in its current pose: each vertex is blended
// from its bones' offset matrices times their frames' world matrices (an influence whose
// bone names no frame follows the mesh's own frame), so collision built while an animation
// is attached matches what is drawn. False when the frame number is out of range.
bool gatherCollisionTriangles(const ModelInstance& instance, int frame,
                              std::vector<CollisionTriangle>& out);

}  // namespace mirage
