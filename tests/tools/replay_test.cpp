// mirage-replay as a user runs it: argument and input errors, and a trace that a seed and an
// input file reproduce byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "support/files.h"
#include "support/portable.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::ToolRun;

const std::string kReplay = std::string(MIRAGE_BINARY_DIR) + "/tools/replay/mirage-replay";

ToolRun replay(const std::string& args) {
  return testsupport::runTool(kReplay + " " + args);
}

class Replay : public testsupport::TempFolderTest {
 protected:
  Replay() : TempFolderTest("mirage-replay") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TempFolderTest::SetUp());
    // The generated assets when they have been built, else an empty folder of our own.
    const fs::path built = fs::path(MIRAGE_BINARY_DIR) / "assets";
    assets_ = fs::exists(built / "DxChara.x") ? built : dir_;
  }

  std::string common() const { return "--assets " + assets_.string(); }

  fs::path assets_;
};

TEST_F(Replay, BadArgumentsGiveAMessageAndExitCode2) {
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"", "--assets is required"},
      {"--assets .", "--frames is required"},
      {"--assets . --frames", "--frames: 1 required"},
      {"--assets . --frames ten", "--frames: needs a whole number from 0 to 100000000, not 'ten'"},
      {"--assets . --frames -3", "--frames: needs a whole number"},
      {"--assets . --frames 0x10", "--frames: needs a whole number"},
      {"--assets . --frames 5 --seed 4294967296", "--seed: needs a whole number"},
      {"--assets . --frames 5 --speed 2", "not expected: --speed 2"},
      {"--assets . --frames 5 --frames=6", "--frames: At Most 1 required but received 2"},
      {"--assets . --frames 5 --capture 0:a.png", "--capture: needs FRAME:FILE.png"},
      {"--assets . --frames 5 --capture 3", "--capture: needs FRAME:FILE.png"},
      {"--assets . --frames 5 --capture 6:a.png", "after the last frame"},
      {"--assets . --frames 5 --capture 2:a.png --no-draw", "--capture needs the frames drawn"},
      {"--assets . --frames 5 --size 32x24", "--size: needs WxH with sides from 64 to 8192"},
      {"--assets . --frames 5 --size 1280x960x", "--size: needs WxH"},
      {"--assets /no/such/folder --frames 5", "/no/such/folder: no such folder"},
      {"--assets . --frames 5 --input /no/such/input.txt", "File does not exist"},
      {"--assets . --frames 5 --trace /no/such/folder/t.txt", "/no/such/folder does not exist"},
  };
  for (const auto& c : cases) {
    const ToolRun run = replay(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find("usage: mirage-replay"), std::string::npos) << c.args;
  }
}

// A capture or trace path that cannot be written is refused before the game starts: no frame
// runs, so no trace is begun and no Log.txt written.
TEST_F(Replay, UnwritablePathsAreRefusedBeforeFrame1) {
  fs::create_directories(dir_ / "run");
  const std::string start = "--assets " + (dir_ / "run").string() + " --frames 50 --trace " +
                            (dir_ / "t.txt").string();
  for (const std::string& bad : {" --capture 40:" + (dir_ / "missing" / "a.png").string(),
                                 " --capture 40:" + dir_.string()}) {
    const ToolRun run = replay(start + bad);
    EXPECT_EQ(run.exitCode, 2) << bad << "\n" << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "t.txt")) << bad;
    EXPECT_FALSE(fs::exists(dir_ / "run" / "Log.txt")) << bad;
  }
}

// --no-draw skips only the rasterising: the game's state, frame by frame, is the same.
TEST_F(Replay, NoDrawGivesTheSameTraceAsDrawing) {
  const fs::path input = write("input.txt", "30 8\n10 0x18\n40 4 shift\n20 0x12\n");
  const std::string args = common() + " --frames=120 --seed=77 --input " + input.string();
  const ToolRun drawn = replay(args + " --trace " + (dir_ / "drawn.txt").string());
  const ToolRun bare = replay(args + " --no-draw --trace=" + (dir_ / "bare.txt").string());
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
  ASSERT_EQ(bare.exitCode, 0) << bare.output;
  const std::string trace = readFile(dir_ / "drawn.txt");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1 + 120);
  EXPECT_EQ(trace, readFile(dir_ / "bare.txt"));
}

TEST_F(Replay, BadInputLinesNameTheFileAndLine) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"3 10\nten 10\n", "input.txt:2: COUNT must be a whole number"},
      {"0 10\n", "input.txt:1: COUNT must be"},
      {"# comment\n\n4\n", "input.txt:3: expected 'COUNT MASK [shift] [escape] [turn=BITS]'"},
      {"4 1g\n", "input.txt:1: MASK must be a hexadecimal number"},
      {"4 123456789\n", "input.txt:1: MASK must be"},
      {"4 10 jump\n", "input.txt:1: expected 'shift', 'escape' or 'turn=BITS'"},
      {"4 10 shift shift\n", "input.txt:1: 'shift' given twice"},
      {"4 10 turn=10\n", "input.txt:1: expected one 'turn=BITS'"},  // only the 4 direction bits
      {"4 10 turn=2 turn=2\n", "input.txt:1: expected one 'turn=BITS'"},
      {"4 10 turn=\n", "input.txt:1: expected one 'turn=BITS'"},
      {"seed\n", "input.txt:1: expected 'seed S'"},
      {"seed 4294967296\n", "input.txt:1: expected 'seed S'"},
      {"4 10\nseed 3\n", "input.txt:2: one 'seed S' line, before the input lines"},
  };
  for (const auto& c : cases) {
    const fs::path input = write("input.txt", c.text);
    const ToolRun run = replay(common() + " --frames 5 --input " + input.string());
    EXPECT_EQ(run.exitCode, 2) << c.text << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.text << run.output;
  }
}

// A device never ends and is refused before reading; a line far too long for an input line
// is refused without reading the rest of it or echoing it; a byte order mark before the first
// line (some editors write one) is no part of it.
TEST_F(Replay, InputThatIsNoTextFileOrEndlessIsRefused) {
  const ToolRun device = replay(common() + " --frames 5 --input " + testsupport::kNullDevice);
  EXPECT_EQ(device.exitCode, 2) << device.output;
  // Windows' NUL is refused earlier, by the command line: it is no file there at all.
  const char* refused = testsupport::kWindows ? "File does not exist: NUL" : "not a regular file";
  EXPECT_NE(device.output.find(refused), std::string::npos) << device.output;

  const fs::path longLine = write("long.txt", "5 " + std::string(1 << 20, '1') + "\n");
  const ToolRun tooLong = replay(common() + " --frames 5 --input " + longLine.string());
  EXPECT_EQ(tooLong.exitCode, 2) << tooLong.output.substr(0, 200);
  EXPECT_NE(tooLong.output.find("long.txt:1: longer than 4096 bytes"), std::string::npos);
  EXPECT_LT(tooLong.output.size(), 1000u);

  const fs::path marked = write("marked.txt", "\xEF\xBB\xBF" "5 0\n");
  const ToolRun bom = replay(common() + " --no-draw --input " + marked.string());
  EXPECT_EQ(bom.exitCode, 0) << bom.output;
}

// Undrawn: the trace is the same drawn or not (NoDrawGivesTheSameTraceAsDrawing).
TEST_F(Replay, SameSeedAndInputGiveTheSameTrace) {
  const fs::path input = write("input.txt",
                               "# run up, then jump while turning\n"
                               "20 8\n5 0x18\n10 4 shift\n");
  const std::string args =
      common() + " --frames 40 --seed 1234 --no-draw --input " + input.string() + " --trace ";
  const ToolRun first = replay(args + (dir_ / "a.txt").string());
  const ToolRun second = replay(args + (dir_ / "b.txt").string());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const std::string a = readFile(dir_ / "a.txt");
  EXPECT_EQ(a, readFile(dir_ / "b.txt"));
  // The wanderers walk by the random numbers, so another seed gives another game.
  const ToolRun other = replay(common() + " --frames 40 --seed 99 --no-draw --input " +
                               input.string() + " --trace " + (dir_ / "c.txt").string());
  ASSERT_EQ(other.exitCode, 0) << other.output;
  EXPECT_NE(a, readFile(dir_ / "c.txt"));

  // A header and one line per frame, numbered from 1, each with every column.
  std::istringstream lines(a);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.rfind("frame player.x player.y player.z player.yaw player.mode", 0), 0u);
  EXPECT_NE(line.find(" w3.walkTimer w3.walkYaw cam.yaw"), std::string::npos);
  const auto columns = [](const std::string& text) {
    std::istringstream words(text);
    std::string w;
    int n = 0;
    while (words >> w) ++n;
    return n;
  };
  const int headerColumns = columns(line);
  EXPECT_EQ(headerColumns, 1 + 8 + 4 * 10 + 8);
  int frame = 0;
  while (std::getline(lines, line)) {
    ++frame;
    EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(frame));
    EXPECT_EQ(columns(line), headerColumns) << line;
  }
  EXPECT_EQ(frame, 40);
}

TEST_F(Replay, EscapeInTheInputEndsTheGameEarly) {
  const fs::path input = write("input.txt", "3 0\n1 0 escape\n");
  const ToolRun run = replay(common() + " --frames 10 --input " + input.string() + " --trace " +
                             (dir_ / "t.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::istringstream lines(readFile(dir_ / "t.txt"));
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) ++count;
  EXPECT_EQ(count, 1 + 3);  // header and the three frames before Escape was held
}

// A PNG's width and height, from its header chunk (0 x 0 for anything else).
std::pair<int, int> pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
  const auto word = [&](size_t at) {
    int v = 0;
    for (size_t i = at; i < at + 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[i]);
    return v;
  };
  return {word(16), word(20)};
}

// --size draws every frame at that size and captures it so; a size of another shape draws the
// largest 4:3 picture inside it.
TEST_F(Replay, SizeSetsTheSizeDrawnAndCaptured) {
  const struct {
    const char* size;
    std::pair<int, int> captured;
  } cases[] = {{"1280x960", {1280, 960}}, {"1000x480", {640, 480}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const fs::path png = dir_ / "frame2.png";
    fs::remove(png);
    const ToolRun run =
        replay(common() + " --frames 3 --size " + c.size + " --capture 2:" + png.string());
    // A machine whose GL cannot capture says so (CaptureWritesAPngOrSaysWhyNot); nothing to
    // measure there.
    if (run.exitCode == 1 && run.output.find("cannot capture frame 2") != std::string::npos)
      GTEST_SKIP() << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(pngSize(readFile(png)), c.captured);
  }
}

TEST_F(Replay, CaptureWritesAPngOrSaysWhyNot) {
  const fs::path png = dir_ / "frame2.png";
  const ToolRun run = replay(common() + " --frames 3 --capture 2:" + png.string());
  if (run.exitCode == 0) {
    EXPECT_EQ(readFile(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  } else {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot capture frame 2"), std::string::npos) << run.output;
  }
}

}  // namespace
