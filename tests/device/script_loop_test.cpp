// The real game loop on the script device: how it starts, reads input, ends and shuts down.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/control/wanderers.h"
#include "game/game.h"
#include "platform/platform_tools.h"
#include "work_folder.h"

namespace {

struct FrameInput {
  uint32_t held;
  uint32_t pressed;
};

class ScriptLoop : public ::testing::Test {
 protected:
  void TearDown() override { mirage::platformOptions() = {}; }
  WorkFolder folder_;
};

TEST_F(ScriptLoop, EscapeHeldAtStartEndsTheFirstPass) {
  mirage::scriptDeviceEnable();
  mirage::scriptSetKey(KeyEscape, true);
  mirage::scriptSetPad(0x10);
  gGame.padHeld = 0;
  gGame.camEye = Vec3{0, 0, 0};  // as at program start (an earlier test may have run the camera)
  EXPECT_EQ(GameMain(), 0);
  const mirage::ScriptCounts counts = mirage::scriptCounts();
  EXPECT_EQ(counts.pumps, 1);
  EXPECT_EQ(counts.presents, 0);
  EXPECT_EQ(gGame.padHeld, 0u);  // the input step never ran
  EXPECT_EQ(gGame.padPressed, 0u);
  // Nobody was stepped: everyone stands where start-up put them, the camera is unset.
  for (int i = 0; i < WandererCount; ++i) {
    EXPECT_EQ(gGame.wanderers[i].actor.pos.x, WandererStarts[i].x) << "wanderer " << i;
    EXPECT_EQ(gGame.wanderers[i].actor.pos.z, WandererStarts[i].z) << "wanderer " << i;
  }
  EXPECT_EQ(gGame.player.pos.x, 0.0f);
  EXPECT_EQ(gGame.player.pos.z, 0.0f);
  EXPECT_EQ(gGame.camEye.x, 0.0f);
  EXPECT_EQ(gGame.camEye.y, 0.0f);
  EXPECT_EQ(gGame.camEye.z, 0.0f);
  const std::string log = folder_.read("Log.txt");
  EXPECT_NE(log.find("GL renderer"), std::string::npos) << log;
  EXPECT_NE(log.find("shutdown"), std::string::npos) << log;
}

TEST_F(ScriptLoop, CloseEndsTheLoopAtTheNextPass) {
  mirage::ScriptHooks hooks;
  int closedAfter = 0;
  hooks.afterPresent = [&](int frame) {
    if (frame == 3) {
      mirage::scriptRequestQuit();
      closedAfter = frame;
    }
  };
  mirage::scriptDeviceEnable(hooks);
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(closedAfter, 3);
  EXPECT_EQ(mirage::scriptCounts().presents, 3);
  EXPECT_EQ(mirage::scriptCounts().pumps, 4);
}

TEST_F(ScriptLoop, PressedCountsOnlyTheFirstFrameHeld) {
  // Per frame: pad mask and whether Z is held. Z and pad button 1 share the jump bit.
  const struct {
    uint32_t pad;
    bool z;
    FrameInput expected;
  } frames[] = {
      {0x10, false, {0x10, 0x10}},  // held from the start: pressed in frame 1
      {0x10, false, {0x10, 0}},    {0x10, false, {0x10, 0}},
      {0x00, false, {0x00, 0}},    // released
      {0x00, true, {0x10, 0x10}},  // pressed again (by Z this time)
      {0x10, true, {0x10, 0}},     {0x14, false, {0x14, 0x04}},
      {0x04, false, {0x04, 0}},
  };
  constexpr int kFrames = static_cast<int>(std::size(frames));
  std::vector<FrameInput> seen;
  mirage::ScriptHooks hooks;
  hooks.beforePump = [&](int frame) {
    if (frame > kFrames) {
      mirage::scriptRequestQuit();
      return;
    }
    mirage::scriptSetPad(frames[frame - 1].pad);
    mirage::scriptSetKey(KeyZ, frames[frame - 1].z);
  };
  hooks.afterPresent = [&](int) { seen.push_back({gGame.padHeld, gGame.padPressed}); };
  mirage::scriptDeviceEnable(hooks);
  EXPECT_EQ(GameMain(), 0);
  ASSERT_EQ(seen.size(), std::size(frames));
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(seen[i].held, frames[i].expected.held) << "frame " << i + 1;
    EXPECT_EQ(seen[i].pressed, frames[i].expected.pressed) << "frame " << i + 1;
  }
}

TEST_F(ScriptLoop, EveryHandleIsReleasedAtShutdown) {
  // Runs in the generated assets when they have been built, so there is something to release.
  const std::filesystem::path assets = std::filesystem::path(MIRAGE_BINARY_DIR) / "assets";
  if (std::filesystem::exists(assets / "DxChara.x")) std::filesystem::current_path(assets);
  std::vector<int32_t> models, images;
  const auto live = [&] {
    size_t n = 0;
    for (int32_t h : models) n += mirage::modelFromHandle(h) ? 1 : 0;
    for (int32_t h : images) n += mirage::imageFromHandle(h) ? 1 : 0;
    return n;
  };
  size_t liveWhileRunning = 0;
  mirage::ScriptHooks hooks;
  hooks.afterPresent = [&](int) {
    models = {gGame.actorModel, gGame.stageModel, gGame.player.model};
    for (const Wanderer& w : gGame.wanderers) models.push_back(w.actor.model);
    images = {gGame.shadowImage};
    liveWhileRunning = live();
    mirage::scriptRequestQuit();
  };
  mirage::scriptDeviceEnable(hooks);
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(live(), 0u);
  if (liveWhileRunning == 0)
    GTEST_SKIP() << "no model or image was loaded (assets or loaders not there yet)";
}

}  // namespace
