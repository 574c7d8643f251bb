// Placeholders for the actor steps until they are built; each does nothing.
#include "game/actor/actor.h"

void ActorInit(Actor* actor, Vec3 pos) {
  *actor = Actor{};
  actor->pos = pos;
  actor->model = -1;
  actor->animMain = -1;
  actor->animFade = -1;
}
void ActorPlayAnim(Actor*, int) {}
void ActorAnimStep(Actor*) {}
void ActorTurnStep(Actor*) {}
void ActorStep(Actor*, Vec3, int) {}
void ActorMove(Actor*, Vec3) {}
void ActorSeparate(const Actor*, Vec3&, const Actor*) {}
