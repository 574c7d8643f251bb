// The window comes back where and as the player left it: the game itself, on an X server with
// a window manager (Xvfb and twm), moved and resized with xdotool, closed and started again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/portable.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The -1 defaults mark a line that was missing from the output: its width then fails the check
// against 700, where two missing areas would otherwise compare equal.
struct Area {
  int x = -1, y = -1, width = -1, height = -1;
};

// The "left" or "back" line of the script's output.
Area areaOf(const std::string& output, const std::string& which) {
  Area a;
  const size_t at = output.find(which + " ");
  // The scan starts right after the word and %d skips the space, so "left 10 20 700 500" gives x
  // 10, y 20, width 700, height 500.
  if (at != std::string::npos)
    std::sscanf(output.c_str() + at + which.size(), "%d %d %d %d", &a.x, &a.y, &a.width,
                &a.height);
  return a;
}

class WindowPlace : public testsupport::TempFolderTest {
 protected:
  WindowPlace() : TempFolderTest("mirage-window-place") {}
};

TEST_F(WindowPlace, AWindowMovedAndResizedComesBackTheSameAtTheNextStart) {
  if (testsupport::kWindows) GTEST_SKIP() << "Xvfb and twm are the Linux build's";
  // The loop prints only the tools it can't find, so empty output means that all four are
  // installed.
  const testsupport::ToolRun tools =
      testsupport::runTool("for t in xvfb-run twm xdotool xwininfo; do command -v $t >/dev/null "
                           "|| echo \"$t is not installed\"; done");
  if (!tools.output.empty()) GTEST_SKIP() << tools.output << "(scripts/deps test installs it)";
  for (const auto& entry : fs::directory_iterator(fs::path(MIRAGE_BINARY_DIR) / "assets"))
    if (entry.path().filename() != "Log.txt")
      fs::copy_file(entry.path(), dir_ / entry.path().filename());

  // The script's error stream is merged into its output, so the messages of the checks below show
  // both.
  const testsupport::ToolRun run = testsupport::runTool(
      "xvfb-run -a -s '-screen 0 1024x768x24' bash " + std::string(MIRAGE_SOURCE_DIR) +
      "/tests/device/window_place.sh " + MIRAGE_BINARY_DIR + "/game/mirage " + dir_.string() +
      " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output << testsupport::readFile(dir_ / "game.out");
  const Area left = areaOf(run.output, "left"), back = areaOf(run.output, "back");
  // The size is checked first because a resize that never happened would still let "left" and
  // "back" agree.
  EXPECT_EQ(left.width, 700) << run.output;
  EXPECT_EQ(left.height, 500) << run.output;
  EXPECT_EQ(back.x, left.x) << run.output;
  EXPECT_EQ(back.y, left.y) << run.output;
  EXPECT_EQ(back.width, left.width) << run.output;
  EXPECT_EQ(back.height, left.height) << run.output;
  const std::string settings = testsupport::readFile(dir_ / "config" / "mirage" / "settings.ini");
  // The newline belongs to the search: without it, 7000 would match as well.
  EXPECT_NE(settings.find("window.width = 700\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("window.height = 500\n"), std::string::npos) << settings;
}

}  // namespace
