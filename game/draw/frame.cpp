// One frame's drawing: the stage into the camouflage picture, the stage on screen, the
// characters through the camouflage shaders reading that picture, then their shadows.
#include "game/draw/frame.h"

#include "game/control/wanderers.h"
#include "game/game.h"

namespace {

// The part of the camouflage picture the characters read: the pixels they cover (the picture
// lines up with the screen), widened by the refraction's reach and the filter's neighbour.
TargetRect CamoAreaRead() {
  TargetRect read{0, 0, 0, 0};
  bool any = false;
  auto add = [&](int model) {
    TargetRect covered;
    if (modelViewArea(model, &covered) < 0 || covered.right <= covered.left || covered.bottom <= covered.top)
      return;
    if (!any) read = covered;
    read.left = read.left < covered.left ? read.left : covered.left;
    read.top = read.top < covered.top ? read.top : covered.top;
    read.right = read.right > covered.right ? read.right : covered.right;
    read.bottom = read.bottom > covered.bottom ? read.bottom : covered.bottom;
    any = true;
  };
  add(gGame.player.model);
  for (const Wanderer& w : gGame.wanderers) add(w.actor.model);
  if (!any) return read;
  int width = 0, height = 0;
  getTargetSize(&width, &height);
  // The bent point's texel and the next one the filter blends, and a pixel for rounding.
  const int reachX = static_cast<int>(CamoRefraction * static_cast<float>(width)) + 3;
  const int reachY = static_cast<int>(CamoRefraction * static_cast<float>(height)) + 3;
  read.left -= reachX;
  read.right += reachX;
  read.top -= reachY;
  read.bottom += reachY;
  return read;
}

}  // namespace

void DrawCamoPicture() {
  // The stage alone, seen as on screen (same horizontal and vertical scale, so the square
  // picture lines up with the back buffer point for point), drawn only where it is read.
  const bool camoScreen = setDrawTarget(gGame.camoScreen) == 0;
  clearTarget(nullptr);
  setCamera(gGame.camEye, gGame.camTarget);
  setCameraAspect(CamoAspect);
  // Without its screen the picture falls through to the back buffer, drawn whole as ever.
  if (camoScreen) {
    const TargetRect read = CamoAreaRead();
    setModelDrawArea(&read);
  }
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
