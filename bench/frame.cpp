// One whole simulation frame (wanderers, player, camera; no drawing) on a stage, with the
// player running a fixed pattern of directions and the wanderers on their random walk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "game/camera/orbit_camera.h"
#include "game/control/player.h"
#include "game/control/wanderers.h"
#include "game/game.h"
#include "platform/core/random.h"

namespace {

bool Exists(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// The game's own asset when it has been generated, else the test fixture.
std::string Pick(const char* asset, const char* fixture) {
  const std::string own = std::string(MIRAGE_BINARY_DIR) + "/assets/" + asset;
  if (Exists(own)) return own;
  return std::string(MIRAGE_FIXTURES_DIR) + "/" + fixture;
}

uint32_t gFrame = 0;

// Runs a turning course: ahead, ahead-left, ahead, ahead-right, 40 frames each, with a jump
// now and then.
void InputForFrame() {
  static const uint32_t course[] = {PadUp, PadUp | PadLeft, PadUp, PadUp | PadRight};
  const uint32_t previous = gPadHeld;
  gPadHeld = course[(gFrame / 40) % 4];
  if (gFrame % 300 == 150) gPadHeld |= PadJump;
  gPadPressed = gPadHeld & ~previous;
  ++gFrame;
}

void SimFrame() {
  InputForFrame();
  WanderersStep();
  PlayerStep();
  CameraStep();
}

void BM_SimFrame(benchmark::State& state) {
  for (auto _ : state) {
    SimFrame();
    benchmark::DoNotOptimize(gCamEye);
  }
  // What the frame works on: polygons near each actor (its stage query), and how many actors
  // walk or run on the ground.
  int near = 0, grounded = 0;
  const Actor* actors[] = {&gPlayer, &gWanderers[0].actor, &gWanderers[1].actor,
                           &gWanderers[2].actor, &gWanderers[3].actor};
  for (const Actor* a : actors) {
    PolyHitList list = collideSphere(gStageModel, -1, a->pos, 830.0f);
    near += list.count;
    freeHitList(&list);
    if (a->mode == Run) ++grounded;
  }
  state.counters["polysNearActor"] = near / 5.0;
  state.counters["running"] = grounded;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Standard output carries only the benchmark's report (--benchmark_format=json parses).
  const std::string stage = Pick("ColTestStage.mqo", "game_arena.mqo");
  const std::string character = Pick("DxChara.x", "game_chara.x");
  std::fprintf(stderr, "stage %s\ncharacter %s\n", stage.c_str(), character.c_str());

  // Start-up as the game does it, with a fixed seed.
  mirage::randomSeed(1);
  gActorModel = loadModel(character.c_str());
  ActorInit(&gPlayer, Vec3{0, 0, 0});
  WanderersInit();
  gStageModel = loadModel(stage.c_str());
  setupCollision(gStageModel, -1, 32, 8, 32);
  gCamYaw = 3.14159274f;
  gCamPitch = 0;
  if (gActorModel == -1 || gStageModel == -1) {
    std::fprintf(stderr, "could not load the stage or the character\n");
    return 1;
  }
  // Let everyone land and get going before measuring.
  for (int i = 0; i < 600; ++i) SimFrame();

  benchmark::RegisterBenchmark("SimFrame/stage", BM_SimFrame);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
