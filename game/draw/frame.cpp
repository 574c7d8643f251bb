// One frame's drawing: the stage into the camouflage picture, the stage on screen, the
// characters through the camouflage shaders reading that picture, then their shadows.
#include "game/draw/frame.h"

#include "game/control/wanderers.h"
#include "game/game.h"

void DrawCamoPicture() {
  // The stage alone, seen as on screen (same horizontal and vertical scale, so the square
  // picture lines up with the back buffer point for point).
  setDrawTarget(gCamoScreen);
  clearTarget(nullptr);
  setCamera(gCamEye, gCamTarget);
  setCameraAspect(CamoAspect);
  drawModel(gStageModel);
}

void DrawStageOnScreen() {
  // Selecting the back buffer puts the aspect factor back to 1.
  setDrawTarget(DrawTargetBackBuffer);
  setCamera(gCamEye, gCamTarget);
  drawModel(gStageModel);
}

void DrawCharacters() {
  // Each pixel drawn from the stage behind it.
  modelUserShaders(1);
  useVertexShader(gCamoVertexShader);
  usePixelShader(gCamoPixelShader);
  bindShaderTexture(0, gCamoScreen);
  drawModel(gPlayer.model);
  for (const Wanderer& w : gWanderers) drawModel(w.actor.model);
  bindShaderTexture(0, -1);
  modelUserShaders(0);
}

void DrawShadows() {
  DrawActorShadow(&gPlayer);
  for (const Wanderer& w : gWanderers) DrawActorShadow(&w.actor);
}

void DrawFrame() {
  DrawCamoPicture();
  DrawStageOnScreen();
  DrawCharacters();
  DrawShadows();
}
