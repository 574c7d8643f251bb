// Placeholders for collision until it lands: no data, empty results, no hits.
#include "platform/platform.h"

int setupCollision(int, int, int, int, int) { return -1; }
PolyHitList collideSphere(int, int, Vec3, float) { return PolyHitList{0, nullptr}; }
PolyHitList collideCapsule(int, int, Vec3, Vec3, float) { return PolyHitList{0, nullptr}; }
void freeHitList(PolyHitList* list) {
  if (list) *list = PolyHitList{0, nullptr};
}
int capsuleTriangleHit(Vec3, Vec3, float, Vec3, Vec3, Vec3) { return 0; }
LineHit segmentTriangleHit(Vec3, Vec3, Vec3, Vec3, Vec3) { return LineHit{0, {0, 0, 0}}; }
int capsuleCapsuleHit(Vec3, Vec3, float, Vec3, Vec3, float) { return 0; }
