// The record of one character, shared by the player and the wanderers, and its animation.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// What an actor is doing; the number is the trace's "mode" column.
enum class ActorMode : int32_t {
  Stand = 0,
  Run = 1,
  Jump = 2,  // rising or falling, after a jump or off a ledge
};

// The character model's animation sets by number.
enum class ActorAnim : int32_t {
  Run = 1,
  Jump = 2,
  Fall = 3,
  Stand = 4,
};

// The number of an animation set, as attachAnim takes it and getAttachedAnim gives it back.
constexpr int AnimNumber(ActorAnim anim) {
  return static_cast<int>(anim);
}

struct Actor {
  Vec3 pos;
  Vec3 faceDir;
  float yaw;
  float riseSpeed;
  int32_t model;
  ActorMode mode;
  int32_t animMain;
  float animMainTime;
  int32_t animFade;
  float animFadeTime;
  float animMix;
};

void ActorInit(Actor* actor, Vec3 pos);
void ActorPlayAnim(Actor* actor, ActorAnim anim);
void ActorAnimStep(Actor* actor);
void ActorTurnStep(Actor* actor);

// One step of an actor: frame pin, mode machine, gravity, turn, move, animate.
void ActorStep(Actor* actor, Vec3 move, int jump);
// Moves the actor through the stage by one step's move vector.
void ActorMove(Actor* actor, Vec3 move);
// Adjusts the move so that the actor ends up beside `other` instead of inside it.
void ActorSeparate(const Actor* actor, Vec3& move, const Actor* other);
