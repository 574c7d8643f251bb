// The model-level collision operations: build the data onto the instance, query it, free
// the results. A handle without collision data (or -1) gives empty results.
#include <new>
#include <string>

#include "platform/collision/collision_data.h"
#include "platform/collision/collision_setup.h"
#include "platform/collision/hit_storage.h"
#include "platform/core/log.h"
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
  std::shared_ptr<CollisionData> data;
  std::string reason;
  try {
    std::vector<mirage::CollisionTriangle> triangles;
    if (!mirage::gatherCollisionTriangles(*instance, frame, triangles)) return -1;
    data = mirage::buildCollisionData(std::move(triangles), cellsX, cellsY, cellsZ, &reason);
  } catch (const std::bad_alloc&) {
    reason = "out of memory while building the collision data";
  }
  if (!data) {
    // Refused like a model that does not load: the stage is there, but nothing collides.
    mirage::logFailure("%s: %s", instance->data->file.c_str(), reason.c_str());
    return -1;
  }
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
  mirage::returnHitStorage(list->polys);
  *list = PolyHitList{0, nullptr};
}
