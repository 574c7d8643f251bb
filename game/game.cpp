// Start-up, the frame loop and shutdown, and the globals they fill.
#include "game/game.h"

#include "game/camera/orbit_camera.h"
#include "game/control/player.h"
#include "game/control/wanderers.h"
#include "game/draw/frame.h"
#include "game/trace.h"

int32_t gActorModel;
int32_t gShadowImage;
int32_t gCamoScreen;
int32_t gCamoVertexShader;
int32_t gCamoPixelShader;
int32_t gStageModel;
uint32_t gPadHeld;
uint32_t gPadPressed;
uint32_t gCamTurnHeld;
float gCamYaw;
float gCamPitch;
Vec3 gCamEye;
Vec3 gCamTarget;
Actor gPlayer;
bool gFullscreen;
FILE* gTraceFile;

void LoadAssets() {
  gActorModel = loadModel("DxChara.x");
  gShadowImage = loadImage("Shadow.tga", 0);
  gCamoScreen = createScreen(512, 512, 0);
  gCamoVertexShader = loadVertexShader("SkinMesh4_OpticalCamouflageVS.vso");
  gCamoPixelShader = loadPixelShader("SkinMesh4_OpticalCamouflagePS.pso");
}

int GameMain() {
  setWindowed(gFullscreen ? 0 : 1);
  if (libInit() < 0) return -1;

  LoadAssets();
  ActorInit(&gPlayer, Vec3{0, 0, 0});
  WanderersInit();
  gStageModel = loadModel("ColTestStage.mqo");
  setupCollision(gStageModel, -1, 32, 8, 32);
  gCamYaw = 3.14159274f;
  gCamPitch = 0;
  setDrawTarget(DrawTargetBackBuffer);

  for (int frame = 1;; ++frame) {
    if (pumpMessages() != 0) break;
    if (keyDown(KeyEscape) != 0) break;
    clearTarget(nullptr);
    const uint32_t previous = gPadHeld;
    gPadHeld = static_cast<uint32_t>(readPad(PadSelectKeyboard | 1));
    gPadPressed = gPadHeld & ~previous;
    gCamTurnHeld = static_cast<uint32_t>(readCameraTurn());
    WanderersStep();
    PlayerStep();
    CameraStep();
    DrawFrame();
    present();
    if (gTraceFile) TraceWriteLine(gTraceFile, frame);
  }

  for (const Wanderer& w : gWanderers) deleteModel(w.actor.model);
  deleteModel(gPlayer.model);
  deleteModel(gActorModel);
  deleteImage(gShadowImage, 0);
  deleteModel(gStageModel);
  libEnd();
  return 0;
}
