// mirage-modelinfo: the lines an author reads, and how a bad file is explained.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "model_test_support.h"
#include "support/files.h"
#include "support/portable.h"

namespace mirage {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status;
  std::string out, err;
};

// Runs the tool through the shell with both output streams sent to files in a temporary folder.
// The arguments go into the command unquoted, so spaces separate them: one call can pass several
// files, but a path containing a space would be split.
ToolRun modelinfo(const std::string& args) {
  const fs::path dir = testsupport::makeTempFolder("mirage-modelinfo-test");
  const std::string command = std::string(MIRAGE_BINARY_DIR) +
                              "/tools/modelinfo/mirage-modelinfo " + args + " > " +
                              (dir / "out").string() + " 2> " + (dir / "err").string();
  const int status = std::system(command.c_str());
  // The status from std::system is not portable as it stands, so exitCodeOf converts it. Both
  // files must be read before the folder is removed.
  ToolRun r{testsupport::exitCodeOf(status), testsupport::readFile(dir / "out"),
            testsupport::readFile(dir / "err")};
  fs::remove_all(dir);
  return r;
}

TEST(ModelInfo, PrintsFramesMeshesTexturesBonesAndAnimations) {
  const ToolRun r = modelinfo(test::fixture("model_blend.x"));
  EXPECT_EQ(r.status, 0);
  // The whole output is compared, so an added or reordered line fails too. A parent is given as a
  // frame's index, with -1 for the root.
  EXPECT_EQ(r.out,
            "frames 3\n"
            "frame 0 Root parent -1\n"
            "frame 1 Arm parent 0\n"
            "frame 2 Still parent 0\n"
            "meshes 0\n"
            "triangles 0\n"
            "materials 0\n"
            "textures 0\n"
            "bones 0\n"
            "animations 3\n"
            "animation 0 Slide total 30\n"
            "animation 1 Lift total 0\n"
            "animation 2 Wave total 10\n");
}

TEST(ModelInfo, TexturesLoadedOrMissingAndABadFileExplained) {
  const std::string x = test::testdataDir() + "/x/";
  const ToolRun tiger = modelinfo(x + "tiger.x");
  EXPECT_EQ(tiger.status, 0);
  // The newlines on both sides make this match a whole line: a count of 1602 would not pass.
  EXPECT_NE(tiger.out.find("\ntriangles 602\n"), std::string::npos) << tiger.out;
  EXPECT_NE(tiger.out.find("\ntextures 1\ntexture tiger.bmp loaded\n"), std::string::npos);
  const ToolRun sky = modelinfo(x + "lobby_skybox.x");
  EXPECT_EQ(sky.status, 0);
  EXPECT_NE(sky.out.find("\ntextures 6\ntexture LobbyYPos.jpg missing\n"), std::string::npos);

  // Several files: each under its name; one bad file makes the exit code 1 and is explained
  // on stderr, the others are still listed.
  const std::string bad = x + "malformed_skinweights_oob.x";
  const ToolRun mixed = modelinfo(x + "test_cube_text.x " + bad + " " + x + "anim_test.x");
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.err, bad + ": line 243: skin weight vertex index 1000000 out of range (24)\n");
  // With position 0, rfind matches only at the very start, so the first file's listing must open
  // the output.
  EXPECT_EQ(mixed.out.rfind("file " + x + "test_cube_text.x\nframes 2\n", 0), 0u) << mixed.out;
  // This file comes after the bad one, so its listing shows that the tool carried on.
  EXPECT_NE(mixed.out.find("file " + x + "anim_test.x\nframes 4\n"), std::string::npos);
  EXPECT_NE(mixed.out.find("\nbones 4\nanimations 1\nanimation 0 cylinder_test total 24\n"),
            std::string::npos);
}

}  // namespace
}  // namespace mirage
