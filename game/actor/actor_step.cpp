// One step of an actor: pin the hips, run the movement modes, then turn, move and animate.
#include <cmath>

#include "game/actor/actor.h"

namespace {

// The hips frame of the character model; its animated travel along the model's Z axis is
// cancelled so the animations play on the spot and only the move vector displaces the actor.
constexpr int PinnedFrame = 2;
constexpr float MovingThreshold = 0.001f;
constexpr float JumpStartSpeed = 100.0f;
constexpr float Gravity = 3.0f;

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
  if (actor->mode != Jump && jump == 1) {
    actor->riseSpeed = JumpStartSpeed;
    actor->mode = Jump;
    ActorPlayAnim(actor, AnimJump);
  }

  if (moving) {
    actor->faceDir = VecNormalize(move);
    if (actor->mode == Stand) {
      ActorPlayAnim(actor, AnimRun);
      actor->mode = Run;
    }
  } else if (actor->mode == Run) {
    ActorPlayAnim(actor, AnimStand);
    actor->mode = Stand;
  }

  // Gravity applies already in the step of the jump start.
  if (actor->mode == Jump) {
    actor->riseSpeed = actor->riseSpeed - Gravity;
    if (actor->riseSpeed < 0.0f && getAttachedAnim(actor->model, actor->animMain) == AnimJump) {
      ActorPlayAnim(actor, AnimFall);
    }
    move.y = actor->riseSpeed;
  }

  ActorTurnStep(actor);
  ActorMove(actor, move);
  ActorAnimStep(actor);
}
