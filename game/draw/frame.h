// Drawing one frame: camouflage picture, stage, characters, shadows.
#pragma once

#include "game/actor/actor.h"

constexpr float CamoAspect = 0.75f;

void DrawFrame();
void DrawActorShadow(const Actor* actor);
