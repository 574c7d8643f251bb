#include "game/sound/sound_cues.h"

#include <initializer_list>

#include "game/control/wanderers.h"
#include "game/game.h"

SoundCues gSoundCues;

namespace {

constexpr float HeardFully = 2000.0f;  // distance from the eye within which nothing is softer
constexpr float EarHeight = 350.0f;    // sounds come from the middle of the body
constexpr float Gravity = 3.0f;        // the fall speed gained in the landing step
constexpr float FootstepVolume = 0.55f;
constexpr float JumpVolume = 0.7f;
constexpr float AmbientVolume = 0.3f;

void Play(int32_t sound, const Actor* actor, float volume) {
  const SoundPlace place = SoundPlaceAt(Vec3{actor->pos.x, actor->pos.y + EarHeight, actor->pos.z});
  playSound(sound, volume * place.volume, place.pan, 0);
}

// The run's feet touch the ground at the start and at the middle of its cycle.
bool FootContact(const Actor* actor, const ActorSoundState* before) {
  if (actor->mode != ActorMode::Run || before->mode != ActorMode::Run) return false;
  if (getAttachedAnim(actor->model, actor->animMain) != AnimNumber(ActorAnim::Run)) return false;
  const float total = getAnimTotalTime(actor->model, actor->animMain);
  if (!(total > 0.0f)) return false;
  const float half = total * 0.5f;
  const float was = before->animTime, now = actor->animMainTime;
  if (now < was) return true;  // wrapped past the cycle's start
  return was < half && now >= half;
}

void ActorCues(const Actor* actor, ActorSoundState* before) {
  if (before->known) {
    if (before->mode != ActorMode::Jump && actor->mode == ActorMode::Jump &&
        getAttachedAnim(actor->model, actor->animMain) == AnimNumber(ActorAnim::Jump)) {
      Play(gSoundCues.jump, actor, JumpVolume);
    } else if (before->mode == ActorMode::Jump && actor->mode != ActorMode::Jump) {
      Play(gSoundCues.landing, actor, LandingVolume(Gravity - before->riseSpeed));
    } else if (FootContact(actor, before)) {
      Play(gSoundCues.footstep, actor, FootstepVolume);
    }
  }
  before->mode = actor->mode;
  before->riseSpeed = actor->riseSpeed;
  before->animTime = actor->animMainTime;
  before->known = true;
}

}  // namespace

SoundPlace SoundPlaceAt(Vec3 where) {
  const Vec3 ahead = VecSub(gGame.camTarget, gGame.camEye);
  // The view's right in a left-handed world with +Y up.
  const Vec3 right = VecNormalize(Vec3{ahead.z, 0.0f, -ahead.x});
  const Vec3 toward = VecSub(where, gGame.camEye);
  const float distance = VecLength(toward);
  SoundPlace place{1.0f, 0.0f};
  if (distance > HeardFully) place.volume = HeardFully / distance;
  // A camera looking straight down has no right (VecNormalize gives (-1, -1, -1)): no pan.
  if (distance > 0.0f && right.y == 0.0f) {
    place.pan = VecDot(toward, right) / distance;
    if (place.pan > 1.0f) place.pan = 1.0f;
    if (place.pan < -1.0f) place.pan = -1.0f;
  }
  return place;
}

float LandingVolume(float speed) {
  // A hop lands softly, a jump's landing (about 100) firmly, a long fall at full volume.
  float share = speed / 160.0f;
  if (share > 1.0f) share = 1.0f;
  if (share < 0.0f) share = 0.0f;
  return 0.3f + 0.7f * share;
}

void SoundCuesStart() {
  gSoundCues.footstep = loadSound("Footstep.wav");
  gSoundCues.jump = loadSound("Jump.wav");
  gSoundCues.landing = loadSound("Landing.wav");
  gSoundCues.ambient = loadSound("Yard.wav");
  gSoundCues.ambientVoice = playSound(gSoundCues.ambient, AmbientVolume, 0.0f, 1);
  gSoundCues.player = ActorSoundState{};
  for (ActorSoundState& w : gSoundCues.wanderers) w = ActorSoundState{};
}

void SoundCuesStep() {
  ActorCues(&gGame.player, &gSoundCues.player);
  for (int i = 0; i < WandererCount; ++i)
    ActorCues(&gGame.wanderers[i].actor, &gSoundCues.wanderers[i]);
  stepSound();
}

void SoundCuesEnd() {
  for (int32_t* sound :
       {&gSoundCues.footstep, &gSoundCues.jump, &gSoundCues.landing, &gSoundCues.ambient}) {
    deleteSound(*sound);
    *sound = -1;
  }
  gSoundCues.ambientVoice = -1;
}
