// What a run holds ends with it; what the caller chose outlives it. A second libInit after a
// libEnd starts from a fresh state with the same options, and one assignment puts the options
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/device/input_map.h"
#include "platform/device/input_record.h"
#include "platform/device/platform_state.h"
#include "platform/platform_tools.h"
#include "work_folder.h"

namespace {

std::string asset(const char* name) {
  return std::string(MIRAGE_BINARY_DIR) + "/assets/" + name;
}

std::vector<int> draws(int count) {
  std::vector<int> got;
  for (int i = 0; i < count; ++i) got.push_back(randomInt(1000000));
  return got;
}

TEST(PlatformState, ASecondStartKeepsTheChoicesAndNothingOfTheRunBefore) {
  WorkFolder folder;
  mirage::scriptDeviceEnable();
  mirage::platformOptions().seed = 5;
  mirage::platformOptions().rasterising = false;

  // A recording is of the run it was asked for, not of the one after.
  ASSERT_EQ(recordInput("input.txt"), 0);
  ASSERT_EQ(libInit(), 0);
  ASSERT_TRUE(mirage::recorderActive());
  const std::vector<int> first = draws(10);
  // What a run may leave behind: a key bound, a setting changed, the frame-rate line shown
  // (F3 pressed), a step left undrawn, a sound loaded and playing.
  mirage::bindKey(KeyH, KeyUp);
  ASSERT_TRUE(mirage::settingStore("volume", "40"));
  mirage::scriptSetKey(KeyF3, true);
  ASSERT_EQ(pumpMessages(), 0);
  mirage::scriptSetKey(KeyF3, false);
  ASSERT_TRUE(mirage::platformState().system.rate.shown);
  mirage::gfxSetFrameUndrawn(true);
  const int sound = loadSound(asset("Footstep.wav").c_str());
  ASSERT_GT(sound, 0);
  ASSERT_GT(playSound(sound, 1.0f, 0.0f, 1), 0);
  // And a model and an image, still open at libEnd.
  const int model = loadModel(asset("DxChara.x").c_str());
  const int image = loadImage(asset("Shadow.tga").c_str(), 0);
  ASSERT_GT(model, 0);
  ASSERT_GT(image, 0);
  ASSERT_EQ(libEnd(), 0);
  const std::string recorded = folder.read("input.txt");
  EXPECT_NE(recorded.find("# 1 frames"), std::string::npos) << recorded;
  EXPECT_NE(folder.read("Log.txt").find("mirage: shutdown"), std::string::npos)
      << "the run's Log.txt is written to its end before the record goes";

  ASSERT_EQ(libInit(), 0);
  EXPECT_FALSE(mirage::recorderActive());
  EXPECT_EQ(mirage::settingValue("volume"), nullptr) << "the last run's settings are gone";
  // The same files loaded again, into tables made afresh, get handles of their own: the last
  // run's handles are refused, not taken for this run's model and image.
  const int modelAgain = loadModel(asset("DxChara.x").c_str());
  const int imageAgain = loadImage(asset("Shadow.tga").c_str(), 0);
  ASSERT_GT(modelAgain, 0);
  ASSERT_GT(imageAgain, 0);
  EXPECT_NE(modelAgain, model);
  EXPECT_NE(imageAgain, image);
  EXPECT_EQ(mirage::modelFromHandle(model), nullptr);
  EXPECT_EQ(setModelPosition(model, Vec3{1, 2, 3}), -1);
  EXPECT_EQ(mirage::imageFromHandle(image), nullptr);
  EXPECT_EQ(deleteImage(image, 0), -1);
  EXPECT_NE(mirage::imageFromHandle(imageAgain), nullptr);
  EXPECT_EQ(draws(10), first) << "the seed chosen holds for every run";
  EXPECT_FALSE(mirage::platformOptions().rasterising) << "so does rasterising off";
  EXPECT_EQ(mirage::boundKey(KeyH), KeyH) << "the script device's run binds no key";
  EXPECT_FALSE(mirage::platformState().system.rate.shown);
  EXPECT_FALSE(mirage::gfxFrameUndrawn());
  EXPECT_EQ(playSound(sound, 1.0f, 0.0f, 0), -1) << "the last run's sound is gone";
  for (const mirage::Voice& v : mirage::platformState().sound.mixer.voices)
    EXPECT_FALSE(v.sound) << "no voice of the last run plays on";
  EXPECT_EQ(mirage::scriptCounts().pumps, 0);
  ASSERT_EQ(pumpMessages(), 0);
  ASSERT_EQ(libEnd(), 0);
  EXPECT_EQ(folder.read("input.txt"), recorded) << "the second run recorded nothing";

  mirage::platformOptions() = {};
  EXPECT_FALSE(mirage::scriptDeviceEnabled()) << "the next start would open the window";
}

}  // namespace
