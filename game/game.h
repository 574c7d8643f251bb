// The game's globals, start-up, frame loop and shutdown.
#pragma once

#include <cstdint>
#include <cstdio>

#include "game/actor/actor.h"
#include "platform/platform.h"

// Input mask bits.
enum PadBit : uint32_t {
  PadDown = 0x01,
  PadLeft = 0x02,
  PadRight = 0x04,
  PadUp = 0x08,
  PadJump = 0x10,
  PadCamera = 0x40,
};

extern int32_t gActorModel;
extern int32_t gShadowImage;
extern int32_t gCamoScreen;
extern int32_t gCamoVertexShader;
extern int32_t gCamoPixelShader;
extern int32_t gStageModel;
extern uint32_t gPadHeld;
extern uint32_t gPadPressed;
// Direction bits that turn the camera this frame whatever else is held (right stick, mouse).
extern uint32_t gCamTurnHeld;
extern float gCamYaw;
extern float gCamPitch;
extern Vec3 gCamEye;
extern Vec3 gCamTarget;
extern Actor gPlayer;

// Set before GameMain: open the window full screen; write the trace of every frame here.
extern bool gFullscreen;
extern FILE* gTraceFile;

void LoadAssets();
// Start-up, frame loop, shutdown. -1 when the platform cannot be opened, else 0.
int GameMain();
