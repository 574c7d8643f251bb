// The game's sound in the game's own loop on the script device: muted it is silence, and a
// sound to the left of the view is louder on the left.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/sound/sound_cues.h"
#include "platform/platform_tools.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(MIRAGE_BINARY_DIR) / "assets";

std::vector<int16_t> samplesOf(const fs::path& wav) {
  const std::string bytes = testsupport::readFile(wav);
  std::vector<int16_t> samples;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                           static_cast<uint8_t>(bytes[i + 1]) << 8));
  return samples;
}

// The energy of each side.
struct Sides {
  double left = 0, right = 0;
};
Sides sides(const std::vector<int16_t>& s) {
  Sides e;
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    e.left += static_cast<double>(s[i]) * s[i];
    e.right += static_cast<double>(s[i + 1]) * s[i + 1];
  }
  return e;
}

class GameSound : public testsupport::TempFolderTest {
 protected:
  GameSound() : TempFolderTest("mirage-game-sound") {}
  void SetUp() override {
    TempFolderTest::SetUp();
    // The game runs in a folder of its own (its Log.txt too) with a copy of the assets.
    for (const auto& entry : fs::directory_iterator(kAssets))
      if (entry.path().filename() != "Log.txt") fs::copy_file(entry.path(), dir_ / entry.path().filename());
    previous_ = fs::current_path();
    fs::current_path(dir_);
    mirage::platformOptions().rasterising = false;
  }
  void TearDown() override {
    fs::current_path(previous_);
    mirage::platformOptions() = {};
    TempFolderTest::TearDown();
  }

  // Runs the game (drawing skipped) for `frames` frames with the jump held, writing its sound.
  std::vector<int16_t> play(const std::string& name, int frames) {
    mirage::ScriptHooks hooks;
    hooks.beforePump = [frames](int frame) {
      if (frame > frames) mirage::scriptRequestQuit();
    };
    mirage::scriptDeviceEnable(hooks);
    mirage::scriptSetPad(0x10);
    const fs::path wav = dir_ / (name + ".wav");
    mirage::platformOptions().soundFile = wav.string();
    EXPECT_EQ(GameMain(), 0);
    mirage::platformOptions() = {};
    return samplesOf(wav);
  }

  fs::path previous_;
};

TEST_F(GameSound, MutedIsSilence) {
  const std::vector<int16_t> heard = play("heard", 90);
  ASSERT_EQ(heard.size(), 90u * 800 * 2);
  EXPECT_GT(sides(heard).left, 0);
  setSoundMuted(1);
  const std::vector<int16_t> muted = play("muted", 90);
  ASSERT_EQ(muted.size(), heard.size());
  for (int16_t v : muted) ASSERT_EQ(v, 0);
}

// With the camera looking along +Z (its right is +X), a footstep to the left of the view is
// louder on the left, one to the right on the right, and one far away softer than one near.
TEST_F(GameSound, ASoundToTheLeftIsLouderOnTheLeft) {
  gGame.camEye = Vec3{0, 0, 0};
  gGame.camTarget = Vec3{0, 0, 1000};
  const SoundPlace left = SoundPlaceAt(Vec3{-1500, 0, 1000});
  const SoundPlace right = SoundPlaceAt(Vec3{1500, 0, 1000});
  const SoundPlace ahead = SoundPlaceAt(Vec3{0, 0, 1000});
  const SoundPlace far = SoundPlaceAt(Vec3{-6000, 0, 8000});
  EXPECT_LT(left.pan, -0.5f);
  EXPECT_GT(right.pan, 0.5f);
  EXPECT_EQ(ahead.pan, 0.0f);
  EXPECT_EQ(ahead.volume, 1.0f);
  EXPECT_FLOAT_EQ(far.volume, 0.2f);  // 2,000 / 10,000

  // Through the platform's mixer, as the cues play it.
  mirage::scriptDeviceEnable();
  const fs::path wav = dir_ / "left.wav";
  mirage::platformOptions().soundFile = wav.string();
  ASSERT_EQ(libInit(), 0);
  const int step = loadSound("Footstep.wav");
  ASSERT_GT(step, 0);
  EXPECT_GT(playSound(step, left.volume, left.pan, 0), 0);
  for (int i = 0; i < 10; ++i) stepSound();
  libEnd();
  mirage::platformOptions() = {};
  const Sides e = sides(samplesOf(wav));
  EXPECT_GT(e.left, 0);
  EXPECT_GT(e.left, 10 * e.right);
}

// A landing is louder the faster the fall was, within the voice's 0..1.
TEST(LandingVolume, GrowsWithTheFallSpeed) {
  EXPECT_LT(LandingVolume(10), LandingVolume(100));
  EXPECT_LT(LandingVolume(100), LandingVolume(150));
  EXPECT_EQ(LandingVolume(1000), 1.0f);
  EXPECT_GT(LandingVolume(0), 0.0f);
}

}  // namespace
