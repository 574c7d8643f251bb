// Drawing one frame: camouflage picture, stage, characters, shadows.
#pragma once

#include "game/actor/actor.h"

constexpr float CamoAspect = 0.75f;
// How far across the camouflage picture the characters' pixel shader reads away from the
// pixel it shades, as a fraction of the picture's width and height: it bends its point by the
// view normal's x and y (at most 1) times this.
constexpr float CamoRefraction = 0.035f;

// The four passes, always in this order.
void DrawFrame();
// Its passes one by one (the benchmark times each): the stage into gGame.camoScreen; the stage into
// the back buffer; the five characters through the camouflage shaders; their shadows.
void DrawCamoPicture();
void DrawStageOnScreen();
void DrawCharacters();
void DrawShadows();
void DrawActorShadow(const Actor* actor);
// The stage polygons under an actor's feet drawn again with the image centred under them
// (`span` world units across), tinted by the colour, whose alpha is the opacity level with the
// feet; it fades to nothing 700 above or below them.
void DrawUnderFeet(const Actor* actor, int image, Color32 colour, float span);

// The player's ring, in a colour nothing else in the picture has, laid with the shadows.
constexpr int MarkerRed = 255, MarkerGreen = 40, MarkerBlue = 220;
constexpr float MarkerSpan = 560;
void DrawPlayerMarker();

// How much of the player is drawn with the eye where it is: 1 while the eye is farther than
// PlayerFadeFar from the body's axis (feet to 700 above them), none nearer than PlayerFadeNear,
// smoothly between, so that the camera pulled in against a wall never looks out through the
// torso.
constexpr float PlayerFadeFar = 200.0f + 350.0f;  // the body's radius and a margin
constexpr float PlayerFadeNear = 200.0f + 50.0f;
float PlayerOpacity(Vec3 eye, const Actor* player);
