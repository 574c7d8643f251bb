// One whole simulation frame (wanderers, player, camera; no drawing) on a stage, with the
// player running a fixed pattern of directions and the wanderers on their random walk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "game/game.h"
#include "platform/platform_tools.h"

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
uint32_t InputForFrame() {
  static const uint32_t course[] = {PadUp, PadUp | PadLeft, PadUp, PadUp | PadRight};
  uint32_t held = course[(gFrame / 40) % 4];
  if (gFrame % 300 == 150) held |= PadJump;
  ++gFrame;
  return held;
}

void SimFrame() {
  GameTakeInput(InputForFrame(), 0);
  GameStep();
}

void BM_SimFrame(benchmark::State& state) {
  for (auto _ : state) {
    SimFrame();
    benchmark::DoNotOptimize(gGame.camEye);
  }
  // What the frame works on: polygons near each actor (its stage query), and how many actors
  // walk or run on the ground.
  int near = 0, grounded = 0;
  const Actor* actors[] = {&gGame.player, &gGame.wanderers[0].actor, &gGame.wanderers[1].actor,
                           &gGame.wanderers[2].actor, &gGame.wanderers[3].actor};
  for (const Actor* a : actors) {
    PolyHitList list = collideSphere(gGame.stageModel, -1, a->pos, 830.0f);
    near += list.count;
    freeHitList(&list);
    if (a->mode == ActorMode::Run) ++grounded;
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
  const GameFiles files = {character.c_str(), stage.c_str()};
  GameStartWorld(&files);
  if (gGame.actorModel == -1 || gGame.stageModel == -1) {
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
