// The actor record: creation, animation cross-fades and the smooth turn toward faceDir.
#include "game/actor/actor.h"

#include <cmath>

#include "game/game.h"
#include "game/rules.h"

namespace {

// The position after wrapping a looping animation. An animation with no length (a one-key
// bind pose) stays at 0 instead of taking a remainder by zero.
float WrapAnimTime(float time, float total) {
  if (total > 0.0f) return std::fmod(time, total);
  return 0.0f;
}

}  // namespace

void ActorInit(Actor* actor, Vec3 pos) {
  actor->pos = pos;
  actor->yaw = 0.0f;
  actor->riseSpeed = 0.0f;
  actor->model = duplicateModel(gGame.actorModel);
  actor->faceDir = Vec3{1.0f, 0.0f, 0.0f};
  actor->animMix = 1.0f;
  actor->mode = ActorMode::Stand;
  actor->animMain = -1;
  actor->animFade = -1;
  actor->animMainTime = 0.0f;
  actor->animFadeTime = 0.0f;
  ActorPlayAnim(actor, ActorAnim::Stand);
}

void ActorPlayAnim(Actor* actor, ActorAnim anim) {
  if (actor->animFade != -1) {
    detachAnim(actor->model, actor->animFade);
    actor->animFade = -1;
  }
  // The playing animation fades out from where it is.
  actor->animFadeTime = actor->animMainTime;
  actor->animFade = actor->animMain;
  actor->animMain = attachAnim(actor->model, AnimNumber(anim), -1, 1);
  actor->animMainTime = 0.0f;
  // Nothing to fade from: show the new animation at full weight at once.
  actor->animMix = actor->animFade == -1 ? 1.0f : 0.0f;
}

void ActorAnimStep(Actor* actor) {
  if (actor->animMix < 1.0f) {
    actor->animMix = actor->animMix + FadeStep;
    if (actor->animMix > 1.0f) actor->animMix = 1.0f;
  }

  if (actor->animMain != -1) {
    const float total = getAnimTotalTime(actor->model, actor->animMain);
    actor->animMainTime = actor->animMainTime + AnimStepTime;
    if (actor->animMainTime >= total)
      actor->animMainTime = WrapAnimTime(actor->animMainTime, total);
    setAnimTime(actor->model, actor->animMain, actor->animMainTime);
    setAnimBlend(actor->model, actor->animMain, actor->animMix);
  }

  // The fading animation wraps one step later than the main one (strict test), and stays
  // attached at weight 0 once the fade is over.
  if (actor->animFade != -1) {
    const float total = getAnimTotalTime(actor->model, actor->animFade);
    actor->animFadeTime = actor->animFadeTime + AnimStepTime;
    if (actor->animFadeTime > total) actor->animFadeTime = WrapAnimTime(actor->animFadeTime, total);
    setAnimTime(actor->model, actor->animFade, actor->animFadeTime);
    setAnimBlend(actor->model, actor->animFade, 1.0f - actor->animMix);
  }
}

void ActorTurnStep(Actor* actor) {
  const float target = MathAtan2F(actor->faceDir.x, actor->faceDir.z);
  float d = target - actor->yaw;
  if (d < -Pi) {
    d = d + TwoPi;
  } else if (d > Pi) {
    d = d - TwoPi;
  }
  // r is the part of the turn left for later steps.
  float r;
  if (d > 0.0f) {
    r = d - TurnStep;
    if (r < 0.0f) r = 0.0f;
  } else {
    r = d + TurnStep;
    if (r > 0.0f) r = 0.0f;
  }
  actor->yaw = target - r;
  // The model's front looks along its own -Z, so it is turned half a circle further.
  setModelRotation(actor->model, Vec3{0.0f, actor->yaw + Pi, 0.0f});
}
