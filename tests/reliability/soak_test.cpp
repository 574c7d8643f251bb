// Long runs. The real loop with drawing costs about 15-20 ms a frame on the software
// rasteriser, so 200,000 frames of it (about an hour) do not fit a test run: the game's frame
// steps (wanderers, player, camera, in the loop's order) run 200,000 times on the generated
// stage and character, and the whole loop through the script device, drawing included, runs
// in mirage-soak for a shorter stretch (and longer in CI).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/game.h"
#include "platform/platform_tools.h"
#include "support/portable.h"
#include "support/random_play.h"

#if defined(__SANITIZE_ADDRESS__)
#define MIRAGE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRAGE_SANITIZED 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(MIRAGE_BINARY_DIR) / "assets";

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(Soak, TwoHundredThousandFramesOfRandomInputOnTheGeneratedStage) {
  ASSERT_TRUE(fs::exists(kAssets / "ColTestStage.mqo")) << "the generated assets are missing";
  mirage::randomSeed(20261220);
  const std::string character = (kAssets / "DxChara.x").string();
  const std::string stageFile = (kAssets / "ColTestStage.mqo").string();
  gGame = Game{};
  const GameFiles files = {character.c_str(), stageFile.c_str()};
  GameStartWorld(&files);
  ASSERT_GE(gGame.actorModel, 0);
  ASSERT_GE(gGame.stageModel, 0);
  const mirage::ModelInstance* stage = mirage::modelFromHandle(gGame.stageModel);
  ASSERT_TRUE(stage && stage->collision && !stage->collision->empty);
  const float lowest = static_cast<float>(stage->collision->boundsLo.y);

  Actor* actors[1 + WandererCount] = {&gGame.player};
  for (int i = 0; i < WandererCount; ++i) actors[1 + i] = &gGame.wanderers[i].actor;
  std::vector<int32_t> models = {gGame.actorModel, gGame.stageModel};
  for (const Actor* a : actors) models.push_back(a->model);

  constexpr int kFrames = 200000, kBaseline = 1000;
  testsupport::RandomPlay play(99);
  int bad = 0;
  long long baseHeap = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    play.step();

    for (int i = 0; i <= WandererCount && bad < 10; ++i) {
      const Actor& a = *actors[i];
      const bool sound = finite(a.pos) && finite(a.faceDir) && std::isfinite(a.yaw) &&
                         std::isfinite(a.riseSpeed) && std::isfinite(a.animMainTime) &&
                         std::isfinite(a.animFadeTime) && std::isfinite(a.animMix);
      if (!sound || a.pos.y < lowest - 1.0f) {
        ++bad;
        ADD_FAILURE() << "frame " << frame << ", actor " << i << " (0 is the player) at ("
                      << a.pos.x << ", " << a.pos.y << ", " << a.pos.z << "), lowest point "
                      << lowest;
      }
    }
    if (bad < 10 && !(finite(gGame.camEye) && finite(gGame.camTarget) &&
                      std::isfinite(gGame.camYaw) && std::isfinite(gGame.camPitch))) {
      ++bad;
      ADD_FAILURE() << "frame " << frame << ": the camera has a NaN or infinite value";
    }
    if (frame == kBaseline) baseHeap = mirage::heapBytesInUse();
  }
#ifndef MIRAGE_SANITIZED
  // After the first frames the steps allocate nothing that they keep (a query's result is
  // released before the step returns). The sanitizer's quarantine hides this figure.
  EXPECT_LE(mirage::heapBytesInUse() - baseHeap, 64 * 1024)
      << "heap growth after frame " << kBaseline;
#else
  (void)baseHeap;
#endif

  GameEndWorld();
  for (int32_t h : models) EXPECT_EQ(mirage::modelFromHandle(h), nullptr) << h;
}

// The whole loop with drawing, through the script device, in mirage-soak (under the
// sanitizer build its leak checker runs at the tool's exit).
TEST(Soak, RealLoopWithDrawingStaysSound) {
  const std::string tool = std::string(MIRAGE_BINARY_DIR) + "/tools/soak/mirage-soak";
  const fs::path dir = testsupport::makeTempFolder("mirage-soak");
  ASSERT_FALSE(dir.empty());
  for (const auto& entry : fs::directory_iterator(kAssets)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
  }
  // The heap and the resident size both count the GL driver's own memory, which grows with a
  // busy machine (the suite runs beside other tests; +1 MB of heap seen over 1,000 frames), so
  // this run allows 16 MB of each; the long soak in docs/building.md holds them to 1 MB.
  // Every frame is drawn, multisampled, with every target and copy, at a quarter of the
  // pixels: the software renderer's time goes mostly to pixels, which no check here reads.
  const std::string command = tool + " --assets " + dir.string() +
                              " --frames 2000 --draw-size 320 240 --heap-allowance 16384"
                              " --resident-allowance 16384 2>&1";
  std::string output;
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) output.append(buffer, n);
  const int exitCode = testsupport::exitCodeOf(pclose(p));
  fs::remove_all(dir);
  EXPECT_EQ(exitCode, 0) << output;
  EXPECT_NE(output.find("2000 frames of random input (seed 1) drawn at 320x240"), std::string::npos)
      << output;
  EXPECT_NE(output.find("mirage-soak: every check held"), std::string::npos) << output;
  EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
}

}  // namespace
