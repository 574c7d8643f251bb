// The command-line tools as a user meets them: --help on each, and bad input refused with a
// message that says what is wrong and a non-zero exit code; none of them crashes (a crash shows
// as no exit code), and no message sends a control byte from the input to the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/portable.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kTools = std::string(MIRAGE_BINARY_DIR) + "/tools/";
const std::string kFloorWall = std::string(MIRAGE_FIXTURES_DIR) + "/collision_floor_wall.mqo";

class ToolInput : public testsupport::TempFolderTest {
 protected:
  ToolInput() : TempFolderTest("mirage-tool-input") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TempFolderTest::SetUp());
    fs::create_directories(dir_ / "folder.x");
    write("broken.x", "xof 0303txt 0032\nFrame A { FrameTransformMatrix { 1, 2; } }\n");
    write("empty", "");
    write("junk.x", "xof 0303txt 0032\n\x1b[31mFrame\x07 {\n");
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  struct Case {
    std::string args;
    std::string input;  // standard input
    int exitCode;
    std::string message;
  };
  void check(const std::string& tool, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const fs::path in = write("stdin.txt", c.input);
      const testsupport::ToolRun r =
          testsupport::runTool(kTools + tool + " " + c.args + " < " + in.string());
      EXPECT_EQ(r.exitCode, c.exitCode) << tool << " " << c.args << "\n" << r.output;
      EXPECT_NE(r.output.find(c.message), std::string::npos) << tool << " " << c.args << "\n"
                                                             << r.output;
      EXPECT_EQ(r.output.find_first_of(kControlBytes), std::string::npos)
          << tool << " " << c.args << "\n" << r.output;
    }
  }

  // Every byte below 0x20 but the newline, and DEL.
  const std::string kControlBytes = [] {
    std::string bytes;
    for (int c = 1; c < 0x20; ++c)
      if (c != '\n') bytes += static_cast<char>(c);
    return bytes + '\x7f' + std::string(1, '\0');
  }();
};

TEST_F(ToolInput, EveryToolAnswersHelpAndRefusesAnUnknownOption) {
  const std::string tools[] = {"assetgen/mirage-assetgen", "collide/mirage-collide",
                               "modelinfo/mirage-modelinfo", "replay/mirage-replay",
                               "soak/mirage-soak"};
  for (const std::string& tool : tools) {
    const std::string name = tool.substr(tool.find('/') + 1);
    for (const char* help : {"--help", "-h"}) {
      // Run inside the test's folder: a tool that took --help for a path would write there.
      const testsupport::ToolRun r =
          testsupport::runTool(testsupport::inFolder(dir_) + kTools + tool + " " + help);
      EXPECT_EQ(r.exitCode, 0) << name << " " << help << "\n" << r.output;
      EXPECT_EQ(r.output.rfind("usage: " + name + " ", 0), 0u) << name << "\n" << r.output;
      EXPECT_FALSE(fs::exists(dir_ / help)) << name << " " << help;
    }
    const testsupport::ToolRun r = testsupport::runTool(kTools + tool + " --colour=red x");
    EXPECT_EQ(r.exitCode, 2) << name << "\n" << r.output;
    EXPECT_NE(r.output.find("--colour"), std::string::npos) << name << "\n" << r.output;
    EXPECT_NE(r.output.find("usage: " + name + " "), std::string::npos) << name << "\n"
                                                                       << r.output;
  }
}

TEST_F(ToolInput, AssetgenTakesAFolderNamedLikeAnOptionAfterTheDoubleDash) {
  const testsupport::ToolRun r = testsupport::runTool(
      testsupport::inFolder(dir_) + kTools + "assetgen/mirage-assetgen -- -assets");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir_ / "-assets" / "DxChara.x"));
}

TEST_F(ToolInput, ModelInfo) {
  check("modelinfo/mirage-modelinfo",
        {
            {"", "", 2, "FILE is required"},
            {"--frames " + kFloorWall, "", 2, "not expected: --frames"},
            {path("missing.x"), "", 1, "missing.x: cannot open the file"},
            {path("folder.x"), "", 1, "folder.x: is a folder, not a file"},
            {path("empty"), "", 1, "empty: offset 0: not a .x or .mqo model file"},
            {path("broken.x"), "", 1, "broken.x: line 2: "},
            {"/dev/null", "", 1, "/dev/null: not a regular file"},
            // A bad file among good ones: the good one is still described, the exit says 1.
            {kFloorWall + " " + path("broken.x"), "", 1, "broken.x: line 2: "},
            {kFloorWall + " " + path("broken.x"), "", 1, "triangles 3"},
        });
}

TEST_F(ToolInput, Collide) {
  check("collide/mirage-collide",
        {
            {path("folder.x"), "list\n", 1, "folder.x: is a folder, not a file"},
            {path("broken.x"), "list\n", 1, "cannot load"},
            // The loader quotes the file's bytes in its reason: escaped, as every message.
            {path("junk.x"), "list\n", 1, "\\x1b[31mFrame\\x07"},
            // The grid's limits, named when a grid is refused.
            {kFloorWall + " --grid 1024 1024 1024", "list\n", 2,
             "1073741824 cells, more than the 67108864 a collision grid holds"},
            {kFloorWall + " --grid 4 5000 4", "list\n", 2, "from 1 to 4096, not '5000'"},
            {kFloorWall + " --grid 4 4", "list\n", 2, "--grid: At least 3 required"},
            {kFloorWall + " --grid 1 1 1 --grid", "list\n", 2, "--grid: 1 required"},
            {"--grid 2 2 2 -- " + kFloorWall, "sphere 100 0 700 10\n", 0, "1 0"},
            // Lines that are not numbers where numbers belong: reported, and the exit says so.
            {kFloorWall, "sphere nan 0 0 10\n", 1, "error: line 1: "},
            {kFloorWall, "sphere 0 0 0 inf\n", 1, "error: line 1: "},
            {kFloorWall, "list\ncapsule 1 2 3 4 5 6 1e39\n", 1, "error: line 2: "},
            {kFloorWall, "sphere " + std::string(100000, '9') + " 0 0 1\n", 1, "error: line 1: "},
            {kFloorWall, "\x01\x1b[31m\xff\n", 1,
             "error: line 1: unknown query '\\x01\\x1b[31m\\xff'"},
            // Good lines alone still exit 0.
            {kFloorWall, "sphere 100 0 700 10\n\n", 0, "1 0"},
        });
}

TEST_F(ToolInput, Replay) {
  const std::string assets = " --assets " + dir_.string() + " --frames 3";
  write("garbage.txt", std::string("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0", 10) + "\n");
  write("nul-byte.txt", std::string("5 10\0 shift\n", 12));
  write("long.txt", "1 " + std::string(4000, 'f') + "\n");
  write("count19.txt", "9999999999999999999 10\n");
  check("replay/mirage-replay",
        {
            {assets + " --input " + dir_.string(), "", 2, "File is actually a directory"},
            {assets + " --input " + path("garbage.txt"), "", 2,
             "garbage.txt:1: COUNT must be a whole number of frames from 1, not '\\x7fELF\\x02"},
            {assets + " --input " + path("count19.txt"), "", 2, "count19.txt:1: COUNT must be"},
            {assets + " --input " + path("nul-byte.txt"), "", 2, "nul-byte.txt:1: MASK must be"},
            // The word is quoted by its first 60 bytes.
            {assets + " --input " + path("long.txt"), "", 2,
             "long.txt:1: MASK must be a hexadecimal number of up to 8 digits, not '" +
                 std::string(60, 'f') + "...'\n"},
            {assets + " --trace " + dir_.string(), "", 2, "is a folder, not a file"},
            {" --assets " + kFloorWall + " --frames 3", "", 2, "is a file, not a folder"},
            {assets + " --frames 4", "", 2, "--frames: At Most 1 required but received 2"},
            {" --assets " + dir_.string() + " --frames 99999999999999999999", "", 2,
             "--frames: needs a whole number"},
            {assets + " --capture 1:", "", 2, "--capture: needs FRAME:FILE.png"},
            {assets + " --capture 2:" + path("no/such/folder/a.png"), "", 2,
             "no/such/folder does not exist"},
        });
}

}  // namespace
