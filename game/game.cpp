// The game's lifecycle: start-up, the frame in its order, shutdown.
#include "game/game.h"

#include "game/camera/orbit_camera.h"
#include "game/control/player.h"
#include "game/draw/frame.h"
#include "game/hud/hud.h"
#include "game/sound/sound_cues.h"
#include "game/trace.h"

Game gGame;
GameOptions gGameOptions;
const GameFiles GameOwnFiles = {"DxChara.x", "ColTestStage.mqo"};

namespace {

// The shadow and the camouflage's picture and shaders: only drawing uses them.
void LoadLooks() {
  gGame.shadowImage = loadImage("Shadow.tga", 0);
  gGame.markerImage = loadImage("Marker.tga", 0);
  gGame.camoScreen = createScreen(512, 512, 0);
  gGame.camoVertexShader = loadVertexShader("SkinMesh4_OpticalCamouflageVS.vso");
  gGame.camoPixelShader = loadPixelShader("SkinMesh4_OpticalCamouflagePS.pso");
}

}  // namespace

int GameStartup() {
  setWindowed(gGameOptions.fullscreen ? 0 : 1);
  if (libInit() < 0) return -1;
  // Reset before any handle is stored; a later reset would lose them.
  gGame = Game{};
  // The ring may be off by the player's settings as well as by the command line.
  const char* marker = getSetting("marker");
  // Only a value starting with 0 counts; an unset one or 1 keeps the command line's choice.
  if (marker && marker[0] == '0') gGameOptions.marker = false;
  LoadLooks();
  GameStartWorld(&GameOwnFiles);
  setDrawTarget(DrawTargetBackBuffer);
  HudStart();
  SoundCuesStart();
  return 0;
}

void GameStartWorld(const GameFiles* files) {
  // Loaded before any ActorInit, because each actor duplicates this model.
  gGame.actorModel = loadModel(files->character);
  ActorInit(&gGame.player, Vec3{0, 0, 0});
  WanderersInit();
  gGame.stageModel = loadModel(files->stage);
  setupCollision(gGame.stageModel, -1, 32, 8, 32);
  gGame.camYaw = CamStartYaw;
  gGame.camPitch = 0;
}

// The handles keep their old numbers, stale until GameStartWorld loads again.
void GameEndWorld() {
  for (const Wanderer& w : gGame.wanderers) deleteModel(w.actor.model);
  deleteModel(gGame.player.model);
  deleteModel(gGame.actorModel);
  deleteModel(gGame.stageModel);
}

bool GameFrame() {
  if (pumpMessages() != 0) return false;
  if (keyDown(KeyEscape) != 0) return false;
  // Counted after both quit checks, so a quitting call leaves the number alone.
  ++gGame.frame;
  GameInput();
  GameStep();
  // After every step, drawn or not: the sound follows the steps.
  SoundCuesStep();
  GameDraw();
  if (gGameOptions.traceFile) TraceWriteLine(gGameOptions.traceFile, gGame.frame);
  return true;
}

void GameInput() {
  GameTakeInput(static_cast<uint32_t>(readPad(PadSelectKeyboard | 1)),
                static_cast<uint32_t>(readCameraTurn()));
}

void GameTakeInput(uint32_t padHeld, uint32_t camTurnHeld) {
  const uint32_t previous = gGame.padHeld;
  gGame.padHeld = padHeld;
  // Bits held now but not last frame: 0110 after 0011 gives 0100, so a held button counts once.
  gGame.padPressed = padHeld & ~previous;
  gGame.camTurnHeld = camTurnHeld;
}

void GameStep() {
  // Wanderers keep clear of the player's position from last frame, then the player of their new
  // ones. The camera comes last, so PlayerStep reads last frame's view.
  WanderersStep();
  PlayerStep();
  CameraStep();
}

void GameDraw() {
  clearTarget(nullptr);
  DrawFrame();
  // Also steps the help card, so the card's timing stands still in frames that are not drawn.
  HudDraw();
  present();
}

void GameShutdown() {
  // libEnd comes last, as the deletions before it still need the library open.
  SoundCuesEnd();
  GameEndWorld();
  deleteImage(gGame.shadowImage, 0);
  deleteImage(gGame.markerImage, 0);
  libEnd();
}

int GameMain() {
  if (GameStartup() < 0) return -1;
  while (GameFrame()) {
  }
  GameShutdown();
  return 0;
}
