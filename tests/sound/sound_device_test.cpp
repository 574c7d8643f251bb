// The game itself (the window under Xvfb) with SDL's audio drivers: the disk driver, which
// writes what the device would play to a file, gets the game's sound; with the dummy driver,
// or one that does not exist, the game runs silent, says so once, and ends as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/portable.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class SoundDevice : public testsupport::TempFolderTest {
 protected:
  SoundDevice() : TempFolderTest("mirage-sound-device") {}
  void SetUp() override {
    TempFolderTest::SetUp();
    for (const auto& entry : fs::directory_iterator(fs::path(MIRAGE_BINARY_DIR) / "assets"))
      if (entry.path().filename() != "Log.txt") fs::copy_file(entry.path(), dir_ / entry.path().filename());
  }

  // The game under Xvfb, then the terminate signal (a quit). With the disk driver the game
  // runs until it has played two seconds of game time (120 steps, counted in its --trace
  // file; at most 30 s). The driver writes silence at the clock's pace from the moment the
  // device opens, while the game is still starting and whenever it falls behind, so a span of
  // the driver's file says nothing about how much the game played on a loaded machine; the
  // game's own steps do. Otherwise the game runs for about three seconds. The player's
  // settings are the test's own (under config/).
  testsupport::ToolRun game(const std::string& environment, const std::string& args = "",
                            const fs::path& diskFile = {}) {
    const std::string start = "env -u SDL_VIDEODRIVER XDG_CONFIG_HOME=" +
                              (dir_ / "config").string() + " " + environment +
                              " xvfb-run -a -s '-screen 0 800x600x24' ";
    const std::string mirage = std::string(MIRAGE_BINARY_DIR) + "/game/mirage " + args;
    if (diskFile.empty())
      return testsupport::runTool("cd " + dir_.string() + " && " + start +
                                  "timeout --preserve-status -s TERM 3 " + mirage);
    const fs::path steps = dir_ / "steps.txt";
    fs::remove(steps);  // an earlier run's steps would end this one before it starts
    return testsupport::runTool(
        "cd " + dir_.string() + " && " + start + "sh -c '" + mirage + " --trace " + steps.string() +
        " & game=$!; i=0; while [ $i -lt 300 ]; do"
        " [ $(cat " + steps.string() + " 2>/dev/null | wc -l) -gt 121 ] && break;"
        " sleep 0.1; i=$((i + 1)); done; kill -TERM $game; wait $game'");
  }

  // How many 16-bit samples of the disk driver's file are well above silence.
  static int loudSamples(const fs::path& raw) {
    const std::string bytes = testsupport::readFile(raw);
    int loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                             static_cast<uint8_t>(bytes[i + 1]) << 8);
      loud += v > 500 || v < -500;
    }
    return loud;
  }
};

TEST_F(SoundDevice, TheDiskDriverGetsTheGamesSound) {
  if (testsupport::kWindows) GTEST_SKIP() << "SDL's disk driver and Xvfb are the Linux build's";
  const fs::path raw = dir_ / "sound.raw";
  const testsupport::ToolRun run =
      game("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string(), "", raw);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = testsupport::readFile(dir_ / "Log.txt");
  EXPECT_NE(log.find("sound: disk audio, 48 kHz stereo"), std::string::npos) << log;
  // 16-bit stereo at 48 kHz: the yard's wind is playing from the first step.
  ASSERT_GT(fs::file_size(raw), 48000u) << "less than a quarter second of sound";
  EXPECT_GT(loudSamples(raw), 1000) << "the disk driver got silence";
}

// The volume and the mute the player's settings keep are what the device plays, unless the
// command line says otherwise for the run.
TEST_F(SoundDevice, TheSettingsVolumeAndMuteUnlessTheCommandLineSaysOtherwise) {
  if (testsupport::kWindows) GTEST_SKIP() << "SDL's disk driver and Xvfb are the Linux build's";
  struct Row {
    const char* settings;
    const char* args;
    bool heard;
  } rows[] = {
      {"volume = 0\n", "", false},
      {"volume = 0\n", "--volume 80", true},
      {"mute = 1\n", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.settings) + row.args);
    fs::create_directories(dir_ / "config" / "mirage");
    write("config/mirage/settings.ini", row.settings);
    const fs::path raw = dir_ / "sound.raw";
    fs::remove(raw);
    const testsupport::ToolRun run =
        game("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string(), row.args, raw);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_GT(fs::file_size(raw), 48000u) << "less than a quarter second of sound";
    if (row.heard)
      EXPECT_GT(loudSamples(raw), 1000) << "the disk driver got silence";
    else
      EXPECT_EQ(loudSamples(raw), 0);
  }
}

TEST_F(SoundDevice, WithoutARealDeviceTheGameRunsSilent) {
  if (testsupport::kWindows) GTEST_SKIP() << "Xvfb is the Linux build's";
  for (const std::string driver : {"dummy", "no-such-driver"}) {
    const testsupport::ToolRun run = game("SDL_AUDIODRIVER=" + driver);
    EXPECT_EQ(run.exitCode, 0) << driver << "\n" << run.output;
    const std::string log = testsupport::readFile(dir_ / "Log.txt");
    EXPECT_NE(log.find("shutdown"), std::string::npos) << driver << "\n" << log;
    if (driver == "dummy") {
      EXPECT_NE(log.find("sound: dummy audio"), std::string::npos) << log;
    } else {
      const size_t at = log.find("sound: no audio device");
      EXPECT_NE(at, std::string::npos) << log;
      EXPECT_NE(log.find("runs silent"), std::string::npos) << log;
      EXPECT_EQ(log.find("sound: ", at + 1), std::string::npos) << "more than one line\n" << log;
    }
  }
}

}  // namespace
