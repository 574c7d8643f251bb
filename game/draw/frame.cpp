// One frame's drawing: the stage into the camouflage picture, the stage on screen, the
// characters through the camouflage shaders reading that picture, then their shadows.
#include "game/draw/frame.h"

#include "game/control/wanderers.h"
#include "game/game.h"

void DrawCamoPicture() {
  // The stage alone, seen as on screen (same horizontal and vertical scale, so the square
  // picture lines up with the back buffer point for point).
  setDrawTarget(gGame.camoScreen);
  clearTarget(nullptr);
  setCamera(gGame.camEye, gGame.camTarget);
  setCameraAspect(CamoAspect);
  drawModel(gGame.stageModel);
}

void DrawStageOnScreen() {
  // Selecting the back buffer puts the aspect factor back to 1.
  setDrawTarget(DrawTargetBackBuffer);
  setCamera(gGame.camEye, gGame.camTarget);
  drawModel(gGame.stageModel);
}

void DrawCharacters() {
  // Each pixel drawn from the stage behind it.
  modelUserShaders(1);
  useVertexShader(gGame.camoVertexShader);
  usePixelShader(gGame.camoPixelShader);
  bindShaderTexture(0, gGame.camoScreen);
  setModelOpacity(gGame.player.model, PlayerOpacity(gGame.camEye, &gGame.player));
  drawModel(gGame.player.model);
  for (const Wanderer& w : gGame.wanderers) drawModel(w.actor.model);
  bindShaderTexture(0, -1);
  modelUserShaders(0);
}

void DrawShadows() {
  DrawActorShadow(&gGame.player);
  for (const Wanderer& w : gGame.wanderers) DrawActorShadow(&w.actor);
  if (gGameOptions.marker) DrawPlayerMarker();
}

void DrawFrame() {
  DrawCamoPicture();
  DrawStageOnScreen();
  DrawCharacters();
  DrawShadows();
}
