// One step of an actor: pin the hips, run the movement modes, then turn, move and animate.
#include <cmath>

#include "game/actor/actor.h"
#include "game/rules.h"

namespace {

bool Beyond(float v) {
  return v < -MovingThreshold || v > MovingThreshold;
}

}  // namespace

void ActorStep(Actor* actor, Vec3 move, int jump) {
  // Read before this step's animation changes, so the pin holds the previous step's pose.
  resetFrameUserMatrix(actor->model, PinnedFrame);
  Mat4 local = getFrameLocalMatrix(actor->model, PinnedFrame);
  local.m[3][2] = 0.0f;
  setFrameUserMatrix(actor->model, PinnedFrame, local);

  const bool moving = Beyond(move.x) || Beyond(move.y) || Beyond(move.z);

  // A jump start comes first, so a moving actor that jumps does not also switch to Run.
  if (actor->mode != ActorMode::Jump && jump == 1) {
    actor->riseSpeed = JumpStartSpeed;
    actor->mode = ActorMode::Jump;
    ActorPlayAnim(actor, ActorAnim::Jump);
  }

  if (moving) {
    actor->faceDir = VecNormalize(move);
    if (actor->mode == ActorMode::Stand) {
      ActorPlayAnim(actor, ActorAnim::Run);
      actor->mode = ActorMode::Run;
    }
  } else if (actor->mode == ActorMode::Run) {
    ActorPlayAnim(actor, ActorAnim::Stand);
    actor->mode = ActorMode::Stand;
  }

  // Gravity applies already in the step of the jump start.
  if (actor->mode == ActorMode::Jump) {
    actor->riseSpeed = actor->riseSpeed - Gravity;
    if (actor->riseSpeed < 0.0f &&
        getAttachedAnim(actor->model, actor->animMain) == AnimNumber(ActorAnim::Jump)) {
      ActorPlayAnim(actor, ActorAnim::Fall);
    }
    move.y = actor->riseSpeed;
  }

  ActorTurnStep(actor);
  ActorMove(actor, move);
  ActorAnimStep(actor);
}
