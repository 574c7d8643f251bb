// The game's record and its lifecycle: start-up, one frame's input, step and drawing, and
// shutdown. GameFrame holds the frame's order; the game, the tools, the benchmarks and the
// tests all run these same functions.
#pragma once

#include <cstdint>
#include <cstdio>

#include "game/actor/actor.h"
#include "game/control/wanderers.h"
#include "game/rules.h"
#include "platform/platform.h"

// Everything the game keeps from one frame to the next. Assigning Game{} resets it.
struct Game {
  // Handles of what start-up loaded (-1: not loaded).
  int32_t actorModel = -1;  // the character every actor duplicates
  int32_t shadowImage = -1;
  int32_t markerImage = -1;  // the player's ring
  int32_t camoScreen = -1;  // the off-screen picture the camouflage shader samples
  int32_t camoVertexShader = -1;
  int32_t camoPixelShader = -1;
  int32_t stageModel = -1;
  // This frame's input: the pad bits held, those newly pressed, and the direction bits that
  // turn the camera whatever else is held (right stick, mouse).
  uint32_t padHeld = 0;
  uint32_t padPressed = 0;
  uint32_t camTurnHeld = 0;
  // The orbit camera.
  float camYaw = CamStartYaw;
  float camPitch = 0.0f;
  Vec3 camEye{};
  Vec3 camTarget{};
  Actor player{};
  Wanderer wanderers[WandererCount]{};
  int frame = 0;  // frames run since start-up; the first is 1
};

extern Game gGame;

// Chosen before start-up: open the window full screen; write the trace of every frame here.
struct GameOptions {
  bool fullscreen = false;
  bool marker = true;  // the ring under the player's feet
  FILE* traceFile = nullptr;
};

extern GameOptions gGameOptions;

// The files the stage and the characters come from.
struct GameFiles {
  const char* character;
  const char* stage;
};

// The game's own, in the working folder.
extern const GameFiles GameOwnFiles;

// Opens the platform, resets the record, loads the looks (shadow, camouflage) and starts the
// world from the game's own files. -1 when the platform cannot be opened, else 0 (a missing
// file is logged and its handle stays -1).
int GameStartup();
// The world without a window: loads the character, places the player and the wanderers, loads
// the stage with its collision data and points the camera. Benchmarks and tests start here.
void GameStartWorld(const GameFiles* files);
// Deletes the models GameStartWorld made.
void GameEndWorld();

// One frame in its order: messages and Escape, input, step, drawing, trace. False when the
// window was closed or Escape was pressed (nothing of the frame has run then).
bool GameFrame();
// The frame's input from the platform: the keyboard and pad, and the camera-turn inputs.
void GameInput();
// Takes one frame's held bits; the pressed bits are those held now and not last frame.
void GameTakeInput(uint32_t padHeld, uint32_t camTurnHeld);
// The frame's simulation: wanderers, then the player, then the camera.
void GameStep();
// The frame's drawing, up to the present.
void GameDraw();

// Deletes what start-up made and closes the platform.
void GameShutdown();

// Start-up, frames until the player quits, shutdown. -1 when the platform cannot be opened.
int GameMain();
