// Each of the five asset files missing, cut in half or with a garbage header, on a copy of the
// generated assets: the game still starts, runs its frames and exits 0, the one handle stays
// -1 with the consequence the game has for it (characters not drawn, nothing to stand on, no
// shadow image, the platform's own shading), the other four load, and Log.txt has one line
// that names the file and says what is wrong with it. A stage that loads but whose collision
// data would be too large is drawn and holds nobody up, as if it had not loaded.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/control/wanderers.h"
#include "game/game.h"
#include "platform/platform_tools.h"
#include "support/portable.h"

namespace {

namespace fs = std::filesystem;

// Oversized: a stage that loads but whose collision data would be past the bound.
enum class Fault { Missing, Truncated, Corrupt, Oversized };

struct Case {
  const char* file;
  Fault fault;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.file;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  const char* fault[] = {"Missing", "Truncated", "Corrupt", "Oversized"};
  return name + "_" + fault[static_cast<int>(info.param.fault)];
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const char* file : {"DxChara.x", "ColTestStage.mqo", "Shadow.tga",
                           "SkinMesh4_OpticalCamouflageVS.vso",
                           "SkinMesh4_OpticalCamouflagePS.pso"}) {
    for (Fault f : {Fault::Missing, Fault::Truncated, Fault::Corrupt}) cases.push_back({file, f});
  }
  cases.push_back({"ColTestStage.mqo", Fault::Oversized});
  return cases;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A sliver from corner to corner of the game's stage box, 2100 times over: each sliver's box
// covers all 8192 cells of the game's grid, so the lists would need more entries than a stage
// may have. Slivers, so that drawing them costs next to nothing.
std::string oversizedStage() {
  std::string mqo =
      "Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"stage\" {\n\tvertex 3 {\n"
      "\t\t-4000 0 -4000\n\t\t4000 800 4000\n\t\t4000 800 3999\n\t}\n\tface 2100 {\n";
  for (int i = 0; i < 2100; ++i) mqo += "\t\t3 V(0 1 2)\n";
  return mqo + "\t}\n}\nEof\n";
}

// What the game held after its last frame.
struct Seen {
  int32_t actorModel, stageModel, shadowImage, vertexShader, pixelShader;
  int32_t playerModel;
  int32_t wandererModels[WandererCount];
  Vec3 player;
};

class AssetFault : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const fs::path assets = fs::path(MIRAGE_BINARY_DIR) / "assets";
    ASSERT_TRUE(fs::exists(assets / "DxChara.x")) << "the generated assets are missing";
    dir_ = testsupport::makeTempFolder("mirage-faults");
    ASSERT_FALSE(dir_.empty());
    for (const auto& entry : fs::directory_iterator(assets)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    mirage::platformOptions() = {};
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void damage(const Case& c) {
    const fs::path file = dir_ / c.file;
    std::string bytes = readText(file);
    ASSERT_GT(bytes.size(), 64u);
    switch (c.fault) {
      case Fault::Missing:
        fs::remove(file);
        return;
      case Fault::Truncated:
        bytes.resize(bytes.size() / 2);
        break;
      case Fault::Corrupt:
        bytes.replace(0, 32, std::string(32, '\xff'));
        break;
      case Fault::Oversized:
        bytes = oversizedStage();
        break;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path dir_, previous_;
};

TEST_P(AssetFault, TheGameRunsOnAndTheLogSaysWhatIsWrong) {
  const Case c = GetParam();
  damage(c);

  constexpr int kFrames = 90;
  Seen seen{};
  mirage::ScriptHooks hooks;
  hooks.beforePump = [](int frame) {
    if (frame > kFrames) mirage::scriptRequestQuit();
    mirage::scriptSetPad(frame == 1 ? uint32_t{PadJump} : 0u);  // the player jumps at once
  };
  hooks.afterPresent = [&](int frame) {
    if (frame != kFrames) return;
    const Game& g = gGame;
    seen = {g.actorModel,   g.stageModel, g.shadowImage, g.camoVertexShader, g.camoPixelShader,
            g.player.model, {},           g.player.pos};
    for (int i = 0; i < WandererCount; ++i) seen.wandererModels[i] = gGame.wanderers[i].actor.model;
  };
  mirage::platformOptions().seed = 7;
  mirage::scriptDeviceEnable(hooks);
  // Every frame is drawn, with whatever loaded, at a quarter of the pixels: nothing here reads
  // the pictures, and the software renderer's time goes mostly to pixels.
  mirage::scriptSetDrawableSize(320, 240);
  ASSERT_EQ(GameMain(), 0);
  EXPECT_EQ(mirage::scriptCounts().presents, kFrames);

  const std::string file = c.file;
  const bool character = file == "DxChara.x", stage = file == "ColTestStage.mqo";
  const bool stageLoads = c.fault == Fault::Oversized;
  EXPECT_EQ(seen.actorModel < 0, character);
  EXPECT_EQ(seen.stageModel < 0, stage && !stageLoads);
  EXPECT_EQ(seen.shadowImage < 0, file == "Shadow.tga");
  EXPECT_EQ(seen.vertexShader < 0, file == "SkinMesh4_OpticalCamouflageVS.vso");
  EXPECT_EQ(seen.pixelShader < 0, file == "SkinMesh4_OpticalCamouflagePS.pso");
  // Without the character model nobody has a model to draw; with it everyone has their own.
  EXPECT_EQ(seen.playerModel < 0, character);
  for (int i = 0; i < WandererCount; ++i) EXPECT_EQ(seen.wandererModels[i] < 0, character) << i;
  // The jump comes down again after about 70 frames. Without the stage there is nothing to
  // land on and the player keeps falling (a stage refused for collision is drawn but holds
  // nobody up); with it they are back on the floor at the origin.
  if (stage) {
    EXPECT_LT(seen.player.y, -1000.0f);
  } else {
    EXPECT_NEAR(seen.player.y, 0.0f, 1.0f);
  }

  // One line names the file, with a reason after it.
  const std::string log = readText(dir_ / "Log.txt");
  std::istringstream lines(log);
  std::string line, about;
  int count = 0;
  while (std::getline(lines, line)) {
    if (line.rfind(file + ": ", 0) != 0) continue;
    ++count;
    about = line.substr(file.size() + 2);
  }
  EXPECT_EQ(count, 1) << log;
  EXPECT_GE(about.size(), 8u) << log;
  if (c.fault == Fault::Missing) {
    EXPECT_NE(about.find("cannot open"), std::string::npos) << log;
  }
  EXPECT_NE(log.find("shutdown"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(EveryFileEveryFault, AssetFault, ::testing::ValuesIn(allCases()),
                         caseName);

}  // namespace
