/*
 * Gives the game tests a common start and end state, and loads the models and stages they run on.
 * SetUp puts a fresh game state in place before it creates the player and the wanderers, and
 * TearDown ends the world before it clears that state. A stage comes from a fixture or from
 * WriteStage, whose returned path goes to LoadStageFile.
 */
#include "game_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/camera/orbit_camera.h"
#include "game/control/wanderers.h"

std::string FixturePath(const char* name) {
  return std::string(MIRAGE_FIXTURES_DIR) + "/" + name;
}

std::string ScratchDir() {
  static const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("mirage-game-" + std::to_string(getpid()));
  static const bool made = [] {
    std::filesystem::create_directories(path);
    // The handler is registered after path is constructed, so it runs before path is destroyed.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    });
    return true;
  }();
  (void)made;
  return path.string() + "/";
}

int LoadStageFile(const std::string& path) {
  const int stage = loadModel(path.c_str());
  EXPECT_NE(stage, -1) << "stage did not load: " << path;
  EXPECT_GE(setupCollision(stage, -1, 32, 8, 32), 0) << path;
  // The previous handle is overwritten without being deleted, so a test that loads several stages
  // deletes the old one first.
  gGame.stageModel = stage;
  return stage;
}

int LoadStage(const char* name) {
  return LoadStageFile(FixturePath(name));
}

int LoadCharacter() {
  gGame.actorModel = loadModel(FixturePath("game_chara.x").c_str());
  EXPECT_NE(gGame.actorModel, -1) << "the stand-in character did not load";
  return gGame.actorModel;
}

ActorAnim MainAnim(const Actor& actor) {
  return static_cast<ActorAnim>(getAttachedAnim(actor.model, actor.animMain));
}

void GameTest::SetUp() {
  gGame = Game{};
  ActorInit(&gGame.player, Vec3{0, 0, 0});
  WanderersInit();
  ParkWanderers();
}

void GameTest::TearDown() {
  GameEndWorld();
  gGame = Game{};
}

void GameTest::ParkWanderers() {
  for (int i = 0; i < WandererCount; ++i) {
    // The wanderers stand 20000 apart, clear of each other and of the origin.
    gGame.wanderers[i].actor.pos = Vec3{20000.0f + 20000.0f * i, 0.0f, 20000.0f};
  }
}

std::string WriteStage(const std::string& name, const std::vector<Triangle>& triangles) {
  const std::string path = ScratchDir() + name;
  FILE* file = std::fopen(path.c_str(), "w");
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return path;
  std::fprintf(file, "Metasequoia Document\nFormat Text Ver 1.0\n\n");
  std::fprintf(file, "Material 1 {\n\t\"stage\" col(0.7 0.7 0.7 1.0) dif(0.8) amb(0.6)\n}\n");
  std::fprintf(file, "Object \"stage\" {\n\tdepth 0\n\tvisible 15\n\tfacet 59.5\n");
  std::fprintf(file, "\tvertex %zu {\n", triangles.size() * 3);
  for (const Triangle& t : triangles) {
    // Nine significant digits bring a float back exactly; z changes sign in the file.
    for (const Vec3& c : t.corner) std::fprintf(file, "\t\t%.9g %.9g %.9g\n", c.x, c.y, -c.z);
  }
  std::fprintf(file, "\t}\n\tface %zu {\n", triangles.size());
  for (size_t i = 0; i < triangles.size(); ++i) {
    // Triangles share no corners, so face i uses vertices 3i to 3i + 2 and the list's order is the
    // polygon order.
    std::fprintf(file, "\t\t3 V(%zu %zu %zu) M(0)\n", 3 * i, 3 * i + 1, 3 * i + 2);
  }
  std::fprintf(file, "\t}\n}\nEof\n");
  std::fclose(file);
  return path;
}
