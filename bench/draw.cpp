// Cost of drawing one game frame: the camouflage picture and the stage (two stage passes),
// five camouflaged characters and five blob shadows, with the generated assets, on the script
// device (headless GL; Mesa llvmpipe here).
//
// DrawFrame/stage reports the CPU time to issue the frame's drawing (the GL work left queued
// is finished outside the timing) and, as the counter frame_ms, the wall time of the whole
// frame including the renderer finishing it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "game/actor/actor.h"
#include "game/control/wanderers.h"
#include "game/draw/frame.h"
#include "game/game.h"
#include "platform/device/script/script_device.h"

namespace {

bool OpenGame() {
  if (chdir(MIRAGE_BINARY_DIR "/assets") != 0) {
    std::fprintf(stderr, "no assets folder in %s\n", MIRAGE_BINARY_DIR);
    return false;
  }
  mirage::scriptDeviceEnable();
  setWindowed(1);
  if (libInit() < 0) return false;
  LoadAssets();
  gStageModel = loadModel("ColTestStage.mqo");
  if (gStageModel < 0 || gActorModel < 0 || gShadowImage < 0 || gCamoPixelShader < 0) {
    std::fprintf(stderr, "the generated assets did not load (see assets/Log.txt)\n");
    return false;
  }
  setupCollision(gStageModel, -1, 32, 8, 32);
  // All five characters in view, close to the player, on the floor around the origin.
  ActorInit(&gPlayer, Vec3{0, 0, 0});
  const Vec3 around[WandererCount] = {{-250, 0, 150}, {250, 0, 150}, {-150, 0, 400}, {150, 0, 400}};
  for (int i = 0; i < WandererCount; ++i) {
    ActorInit(&gWanderers[i].actor, around[i]);
    setModelPosition(gWanderers[i].actor.model, around[i]);
    ActorAnimStep(&gWanderers[i].actor);
  }
  setModelPosition(gPlayer.model, gPlayer.pos);
  ActorAnimStep(&gPlayer);
  gCamTarget = Vec3{0, 200, 0};
  gCamEye = Vec3{0, 500, -1200};
  setDrawTarget(DrawTargetBackBuffer);
  return true;
}

void BM_DrawFrame(benchmark::State& state) {
  static const bool ready = OpenGame();
  if (!ready) {
    state.SkipWithError("the game could not be opened");
    return;
  }
  double frameSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    clearTarget(nullptr);
    DrawFrame();
    state.PauseTiming();
    glFinish();
    frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["frame_ms"] =
      benchmark::Counter(frameSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawFrame)->Name("DrawFrame/stage")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
