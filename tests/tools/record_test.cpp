// A game as played, recorded with the game's own --record and --trace (on the script device,
// fed random input with camera turns), played back by mirage-replay --input: the same trace
// byte for byte, with the seed taken from the recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/command_line.h"
#include "platform/platform_tools.h"
#include "support/files.h"
#include "support/portable.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;

const std::string kReplay = std::string(MIRAGE_BINARY_DIR) + "/tools/replay/mirage-replay";

class Record : public testsupport::TempFolderTest {
 protected:
  Record() : TempFolderTest("mirage-record") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TempFolderTest::SetUp());
    const fs::path built = fs::path(MIRAGE_BINARY_DIR) / "assets";
    ASSERT_TRUE(fs::exists(built / "DxChara.x")) << "the generated assets are not built";
    for (const auto& entry : fs::directory_iterator(built))
      if (entry.is_regular_file() && entry.path().filename() != "Log.txt")
        fs::copy_file(entry.path(), dir_ / entry.path().filename());
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    mirage::platformOptions() = {};
    fs::current_path(previous_);
    TempFolderTest::TearDown();
  }

  // Plays the game through its command line with random input held for random stretches:
  // directions, jump, the camera key, Shift, and camera turns (the mouse's or the stick's).
  // The window closes after `closeAfter` frames, or Escape is tapped in frame `escapeAt`.
  int play(const std::vector<std::string>& args, int closeAfter, int escapeAt) {
    std::mt19937 random(1234);
    int holdFor = 0;
    mirage::ScriptHooks hooks;
    hooks.beforePump = [&](int frame) {
      if (frame > closeAfter) {
        mirage::scriptRequestQuit();
        return;
      }
      mirage::scriptSetKey(KeyEscape, frame == escapeAt);
      if (holdFor-- > 0) return;
      holdFor = static_cast<int>(random() % 30);
      const uint32_t r = random();
      mirage::scriptSetPad(r & 0x5F);
      mirage::scriptSetKey(KeyLeftShift, (r & 0x300) == 0x300);
      mirage::scriptSetCameraTurn((r >> 12) & 0xF);
    };
    std::vector<std::string> words{"mirage"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    mirage::scriptDeviceEnable(hooks);
    const int exit = GameCommandLine(static_cast<int>(argv.size()), argv.data());
    mirage::platformOptions() = {};
    return exit;
  }

  fs::path previous_;
};

TEST_F(Record, ARecordedGameReplaysToTheSameTrace) {
  const struct {
    const char* what;
    int closeAfter, escapeAt, traceLines;
  } cases[] = {
      {"ended by closing the window", 120, 0, 120},
      {"ended by Escape", 1000, 90, 89},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(play({"--seed", "4711", "--record", "rec.txt", "--trace", "game.txt"},
                   c.closeAfter, c.escapeAt),
              0);
    const std::string recording = readFile(dir_ / "rec.txt");
    EXPECT_NE(recording.find("\nseed 4711\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find(" turn="), std::string::npos);
    const std::string game = readFile(dir_ / "game.txt");
    EXPECT_EQ(std::count(game.begin(), game.end(), '\n'), c.traceLines + 1);

    // Played back with no --frames and no --seed: both come from the recording. The game above
    // drew its frames; the replay need not, as the trace is the same drawn or not.
    const testsupport::ToolRun run = testsupport::runTool(
        kReplay + " --assets " + dir_.string() + " --input rec.txt --no-draw --trace replay.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(readFile(dir_ / "replay.txt") == game) << "the replay's trace differs";

    // The seed matters: another one gives another game.
    ASSERT_EQ(testsupport::runTool(kReplay + " --assets " + dir_.string() +
                                   " --input rec.txt --seed 1 --no-draw --trace other.txt")
                  .exitCode,
              0);
    EXPECT_FALSE(readFile(dir_ / "other.txt") == game);
  }
}

TEST_F(Record, HelpVersionAndBadArguments) {
  const struct {
    std::vector<std::string> args;
    int exit;
  } cases[] = {
      {{"--help"}, 0},
      {{"--version"}, 0},
      {{"--seed", "x"}, 2},
      {{"--frobnicate"}, 2},
      {{"--record", "/no/such/folder/rec.txt"}, 2},
  };
  for (const auto& c : cases) {
    // None of these starts the game, which would write Log.txt first.
    EXPECT_EQ(play(c.args, 0, 0), c.exit) << c.args[0];
    EXPECT_FALSE(fs::exists(dir_ / "Log.txt")) << c.args[0];
  }
}

// A recording or a trace that cannot be written whole (a full disk) is a failure: Log.txt and
// stderr say so and the game exits with 1.
TEST_F(Record, AFullDiskIsAFailure) {
  if (testsupport::kWindows) GTEST_SKIP() << "no /dev/full on Windows";
  EXPECT_EQ(play({"--record", "/dev/full"}, 30, 0), 1);
  EXPECT_NE(readFile(dir_ / "Log.txt").find("/dev/full: writing the recording failed"),
            std::string::npos);
  EXPECT_EQ(play({"--trace", "/dev/full"}, 30, 0), 1);
}

}  // namespace
