// The four computer-controlled characters: a random walk with an occasional jump, kept clear
// of the player and of each other.
#include "game/control/wanderers.h"

#include "game/game.h"

const Vec3 WandererStarts[WandererCount] = {
    {-3000.0f, 0.0f, 2300.0f},
    {-2500.0f, 7300.0f, -2500.0f},
    {-2600.0f, 0.0f, -3100.0f},
    {2800.0f, 0.0f, 200.0f},
};

namespace {

// One of 1001 directions from 0 to 2 pi; worked out in double, kept as a float.
float DrawWalkYaw() {
  const int r = randomInt(RandomRange);
  return static_cast<float>(r * 2.0 * static_cast<double>(Pi) / RandomRange);
}

}  // namespace

void WanderersInit() {
  for (int i = 0; i < WandererCount; ++i) {
    ActorInit(&gGame.wanderers[i].actor, WandererStarts[i]);
    gGame.wanderers[i].walkTimer = 0;
    gGame.wanderers[i].walkYaw = DrawWalkYaw();
  }
}

void WanderersStep() {
  for (int i = 0; i < WandererCount; ++i) {
    Wanderer& w = gGame.wanderers[i];
    int jump = 0;
    w.walkTimer = w.walkTimer + 1;
    if (w.walkTimer >= WalkPeriod) {
      w.walkTimer = 0;
      w.walkYaw = DrawWalkYaw();
      if (randomInt(RandomRange) < JumpThreshold) jump = 1;
    }
    const float c = static_cast<float>(MathCos(static_cast<double>(w.walkYaw)));
    const float s = static_cast<float>(MathSin(static_cast<double>(w.walkYaw)));
    Vec3 move{c * WalkSpeed, 0.0f, s * WalkSpeed};

    // Lower-indexed wanderers have already moved this frame; the player has not.
    ActorSeparate(&w.actor, move, &gGame.player);
    for (int j = 0; j < WandererCount; ++j) {
      if (j != i) ActorSeparate(&w.actor, move, &gGame.wanderers[j].actor);
    }
    ActorStep(&w.actor, move, jump);
  }
}
