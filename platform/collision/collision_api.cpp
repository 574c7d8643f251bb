// The model-level collision operations: build the data onto the instance, query it, free
// the results. A handle without collision data (or -1) gives empty results.
#include <cstdlib>

#include "platform/collision/collision_data.h"
#include "platform/collision/collision_setup.h"
#include "platform/model/model_data.h"

using mirage::CollisionData;
using mirage::modelFromHandle;

namespace {

const CollisionData* collisionOf(int model) {
  const mirage::ModelInstance* instance = modelFromHandle(model);
  return instance ? instance->collision.get() : nullptr;
}

}  // namespace

int setupCollision(int model, int frame, int cellsX, int cellsY, int cellsZ) {
  mirage::ModelInstance* instance = modelFromHandle(model);
  if (!instance) return -1;
  std::vector<mirage::CollisionTriangle> triangles;
  if (!mirage::gatherCollisionTriangles(*instance, frame, triangles)) return -1;
  auto data = mirage::buildCollisionData(std::move(triangles), cellsX, cellsY, cellsZ);
  if (!data) return -1;
  instance->collision = std::move(data);  // replaces any earlier data
  return 0;
}

PolyHitList collideSphere(int model, int frame, Vec3 centre, float radius) {
  const CollisionData* data = collisionOf(model);
  if (!data) return PolyHitList{0, nullptr};
  return mirage::querySphere(*data, frame, centre, radius);
}

PolyHitList collideCapsule(int model, int frame, Vec3 a, Vec3 b, float radius) {
  const CollisionData* data = collisionOf(model);
  if (!data) return PolyHitList{0, nullptr};
  return mirage::queryCapsule(*data, frame, a, b, radius);
}

void freeHitList(PolyHitList* list) {
  if (!list) return;
  std::free(list->polys);
  *list = PolyHitList{0, nullptr};
}
