// The four computer-controlled characters.
#pragma once

#include <cstdint>

#include "game/actor/actor.h"

struct Wanderer {
  Actor actor;
  // Steps since walkYaw was last drawn; reaching WalkPeriod resets it and draws anew.
  int32_t walkTimer;
  float walkYaw;
};

constexpr int WandererCount = 4;

extern const Vec3 WandererStarts[WandererCount];

void WanderersInit();
void WanderersStep();
