// Keeps one actor's body from walking into another's by adjusting its move.
#include "game/actor/actor.h"
#include "game/rules.h"

namespace {

// Beyond this horizontal distance (squared) the bodies cannot touch; the slack covers rounding.
constexpr float CullDistanceSq = (ContactDistance + 1.0f) * (ContactDistance + 1.0f);

}  // namespace

void ActorSeparate(const Actor* actor, Vec3& move, const Actor* other) {
  Vec3 candidate = VecAdd(actor->pos, move);
  const Vec3 candidateTop{candidate.x, candidate.y + BodyHeight, candidate.z};
  const Vec3 otherTop{other->pos.x, other->pos.y + BodyHeight, other->pos.z};
  // Upright bodies are at least as far apart as their feet are horizontally; most pairs are
  // far apart, and those need no exact test.
  const float dx = candidate.x - other->pos.x;
  const float dz = candidate.z - other->pos.z;
  const bool mayTouch = dx * dx + dz * dz < CullDistanceSq;
  if (mayTouch &&
      capsuleCapsuleHit(candidate, candidateTop, BodyRadius, other->pos, otherTop, BodyRadius)) {
    const Vec3 d{candidate.x - other->pos.x, 0.0f, candidate.z - other->pos.z};
    const float len = VecLength(d);
    // Feet on the same vertical line give no direction to push in: push along +X.
    const Vec3 direction = len == 0.0f ? Vec3{1.0f, 0.0f, 0.0f} : VecScale(d, 1.0f / len);
    if (len - ContactDistance + PushStep > 0.0f) {
      // Within the last 40 units of contact: set it right at the contact distance.
      candidate.x = other->pos.x + ContactDistance * direction.x;
      candidate.z = other->pos.z + ContactDistance * direction.z;
    } else {
      // Deeper inside: a fixed push per call, so it takes a few frames to get clear.
      candidate = VecAdd(candidate, VecScale(direction, PushStep));
    }
  }
  move = VecSub(candidate, actor->pos);
}
