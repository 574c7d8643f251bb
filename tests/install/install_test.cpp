// The game as a user installs it: `cmake --install` into a temporary prefix, then the installed
// game started from folders that hold none of its files, with no display, and under Xvfb.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::runTool;
using testsupport::ToolRun;

class Install : public testsupport::TempFolderTest {
 protected:
  Install() : TempFolderTest("mirage-install") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TempFolderTest::SetUp());
    prefix_ = dir_ / "prefix";
    elsewhere_ = dir_ / "elsewhere";
    fs::create_directories(elsewhere_);
    const ToolRun run = runTool("cmake --install " + std::string(MIRAGE_BINARY_DIR) +
                                " --prefix " + prefix_.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }

  // The installed game run from the empty folder, with the environment given first; the
  // player's state and configuration folders are the test's own.
  ToolRun game(const std::string& environment, const std::string& args = "") const {
    return runTool("cd " + elsewhere_.string() + " && env -u SDL_VIDEODRIVER XDG_STATE_HOME=" +
                   (dir_ / "state").string() + " XDG_CONFIG_HOME=" + (dir_ / "config").string() +
                   " env " + environment + " " + (prefix_ / "bin" / "mirage").string() + " " +
                   args);
  }

  fs::path prefix_, elsewhere_;
};

TEST_F(Install, PutsTheProgramsTheAssetsAndTheDesktopEntryInPlace) {
  for (const char* file :
       {"bin/mirage", "bin/mirage-replay", "bin/mirage-modelinfo", "bin/mirage-collide",
        "bin/mirage-soak", "bin/mirage-assetgen", "share/mirage/DxChara.x",
        "share/mirage/ColTestStage.mqo", "share/mirage/Shadow.tga", "share/mirage/Font.tga",
        "share/mirage/checker.tga",
        "share/mirage/SkinMesh4_OpticalCamouflageVS.vso",
        "share/mirage/SkinMesh4_OpticalCamouflagePS.pso", "share/applications/mirage.desktop",
        "share/icons/hicolor/scalable/apps/mirage.svg",
        "share/metainfo/org.example.mirage.metainfo.xml"})
    EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
  const std::string desktop = readFile(prefix_ / "share/applications/mirage.desktop");
  EXPECT_NE(desktop.find("\nExec=mirage\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=mirage\n"), std::string::npos) << desktop;
  EXPECT_NE(readFile(prefix_ / "share/icons/hicolor/scalable/apps/mirage.svg").find("<svg"),
            std::string::npos);
  const ToolRun version = game("", "--version");
  EXPECT_EQ(version.exitCode, 0) << version.output;
  EXPECT_EQ(version.output, "mirage " MIRAGE_VERSION "\n");
}

TEST_F(Install, WithNoDisplayTheGameSaysSoAndExits1) {
  for (const char* environment : {"-u DISPLAY -u WAYLAND_DISPLAY", "DISPLAY=:4711",
                                  "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=dummy"}) {
    const ToolRun run = game(environment);
    EXPECT_EQ(run.exitCode, 1) << environment << "\n" << run.output;
    EXPECT_NE(run.output.find("mirage: "), std::string::npos) << environment << run.output;
    EXPECT_TRUE(run.output.find("no display") != std::string::npos ||
                run.output.find("is there a display?") != std::string::npos)
        << environment << "\n"
        << run.output;
  }
}

// Under Xvfb the game runs until the terminate signal closes it (SDL turns it into a quit):
// it found every asset in the installed data folder, and said where; it left no Log.txt in the
// folder it was started from (the log is in the player's state folder, and stderr says so
// once), and kept the window's place in the player's settings.
TEST_F(Install, TheInstalledGameRunsFromAnyFolder) {
  const std::string data = (prefix_ / "share" / "mirage").lexically_normal().string();
  const ToolRun run = game("xvfb-run -a -s '-screen 0 1024x768x24' timeout --preserve-status -s TERM 6");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(fs::exists(elsewhere_ / "Log.txt"));
  const fs::path logPath = dir_ / "state" / "mirage" / "Log.txt";
  const std::string said = "mirage: the log is " + logPath.string() + "\n";
  ASSERT_NE(run.output.find(said), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("mirage: ", run.output.find(said) + 1), std::string::npos)
      << run.output;
  EXPECT_NE(readFile(dir_ / "config" / "mirage" / "settings.ini").find("window.width = 640"),
            std::string::npos);
  const std::string log = readFile(logPath);
  EXPECT_NE(log.find("GL renderer"), std::string::npos) << log;
  EXPECT_NE(log.find("assets: reading from " + data), std::string::npos) << log;
  EXPECT_NE(log.find("shutdown"), std::string::npos) << log;
  // No load failed: a failure would be on stderr as well as in the log.
  EXPECT_EQ(log.find("cannot"), std::string::npos) << log;
}

// A working folder the log cannot be written to: Log.txt goes to the player's state folder,
// and stderr says so.
TEST_F(Install, TheLogMovesToTheStateFolderWhenTheWorkingFolderIsReadOnly) {
  const fs::path state = dir_ / "state";
  const ToolRun run = runTool("cd /proc && env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY "
                              "XDG_STATE_HOME=" + state.string() + " " +
                              (prefix_ / "bin" / "mirage").string());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const fs::path log = state / "mirage" / "Log.txt";
  EXPECT_NE(run.output.find("the log is " + log.string()), std::string::npos) << run.output;
  EXPECT_NE(readFile(log).find("start failed"), std::string::npos) << readFile(log);
}

}  // namespace
