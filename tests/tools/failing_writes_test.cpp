// Writes that fail and outputs that would overwrite something: a tool or the game whose output
// cannot be written (a full disk: /dev/full) says so and exits 1; an output that is the same
// file as another output or an input is refused (exit 2) before anything is written; and a
// game that cannot start leaves the files it was to write as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/portable.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::runTool;

const std::string kBin = std::string(MIRAGE_BINARY_DIR);
const std::string kAssets = kBin + "/assets";

class FailingWrites : public testsupport::TempFolderTest {
 protected:
  FailingWrites() : TempFolderTest("mirage-failing-writes") {}
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
};

TEST_F(FailingWrites, AFullDiskIsAFailureThatIsSaid) {
  if (testsupport::kWindows) GTEST_SKIP() << "no /dev/full on Windows";
  const fs::path query = write("query.txt", "sphere 0 0 0 100\n");
  const struct {
    std::string command, message;
  } cases[] = {
      {kBin + "/tools/modelinfo/mirage-modelinfo " + kAssets + "/DxChara.x > /dev/full",
       "mirage-modelinfo: cannot write the standard output"},
      {kBin + "/tools/collide/mirage-collide " + kAssets + "/ColTestStage.mqo < " +
           query.string() + " > /dev/full",
       "mirage-collide: cannot write the standard output"},
      {kBin + "/tools/replay/mirage-replay --assets " + kAssets +
           " --frames 2 --capture 1:/dev/full",
       "cannot write /dev/full"},
      {kBin + "/tools/replay/mirage-replay --assets " + kAssets + " --frames 2 --trace /dev/full",
       "/dev/full: writing the trace failed"},
  };
  for (const auto& c : cases) {
    // Standard error is what the test reads; the tool's standard output goes where it says.
    const testsupport::ToolRun run = runTool("{ " + c.command + "; }");
    EXPECT_EQ(run.exitCode, 1) << c.command << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.command << "\n" << run.output;
  }
}

TEST_F(FailingWrites, AnOutputIsNeverAnotherFileOfTheRun) {
  const std::string kept = "kept as it was\n";
  write("input.txt", "5 0\n");
  write("rec.txt", kept);
  std::error_code linked;
  fs::create_symlink(dir_ / "rec.txt", dir_ / "link.txt", linked);
  const std::string replay = kBin + "/tools/replay/mirage-replay --assets " + kAssets + " ";
  const std::string game = kBin + "/game/mirage ";
  struct Case {
    std::string command, message;
  };
  std::vector<Case> cases = {
      {replay + "--input " + path("input.txt") + " --trace " + path("input.txt"),
       "is the same file as --input"},
      {replay + "--input " + path("input.txt") + " --trace " + path("./input.txt"),
       "is the same file as --input"},
      {replay + "--frames 5 --trace " + path("t.png") + " --capture 2:" + path("t.png"),
       "is the same file as"},
  };
  // The game's messages reach a console on Linux only (on Windows it is a windowed program).
  if (!testsupport::kWindows) {
    cases.push_back({game + "--record " + path("rec.txt") + " --trace " + path("rec.txt"),
                     "--record " + path("rec.txt") + " is the same file as --trace"});
  }
  if (!linked && !testsupport::kWindows) {
    cases.push_back({game + "--record " + path("rec.txt") + " --trace " + path("link.txt"),
                     "is the same file as --trace"});
  }
  for (const Case& c : cases) {
    const testsupport::ToolRun run = runTool(testsupport::inFolder(dir_) + c.command);
    EXPECT_EQ(run.exitCode, 2) << c.command << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.command << "\n" << run.output;
    EXPECT_EQ(readFile(dir_ / "input.txt"), "5 0\n") << c.command;
    EXPECT_EQ(readFile(dir_ / "rec.txt"), kept) << c.command;
    EXPECT_FALSE(fs::exists(dir_ / "t.png")) << c.command;
    EXPECT_FALSE(fs::exists(dir_ / "Log.txt")) << c.command;
  }
}

TEST_F(FailingWrites, AGameThatCannotStartLeavesItsOutputsAlone) {
  if (testsupport::kWindows) GTEST_SKIP() << "the Windows video driver always has a display";
  const std::string kept = "kept as it was\n";
  write("rec.txt", kept);
  write("trace.txt", kept);
  // The X11 driver with no display to talk to: the window cannot open.
  const testsupport::ToolRun run =
      runTool(testsupport::inFolder(dir_) + "env -u DISPLAY -u WAYLAND_DISPLAY " +
              "SDL_VIDEODRIVER=x11 " + kBin + "/game/mirage --record rec.txt --trace trace.txt");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
  EXPECT_EQ(readFile(dir_ / "rec.txt"), kept);
  EXPECT_EQ(readFile(dir_ / "trace.txt"), kept);
}

}  // namespace
