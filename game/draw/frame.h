// Drawing one frame: camouflage picture, stage, characters, shadows.
#pragma once

#include "game/actor/actor.h"

constexpr float CamoAspect = 0.75f;

// The four passes, always in this order.
void DrawFrame();
// Its passes one by one (the benchmark times each): the stage into gGame.camoScreen; the stage into
// the back buffer; the five characters through the camouflage shaders; their shadows.
void DrawCamoPicture();
void DrawStageOnScreen();
void DrawCharacters();
void DrawShadows();
void DrawActorShadow(const Actor* actor);
