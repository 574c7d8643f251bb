// The bound on a stage's collision data: polygons whose boxes cover many cells of a fine grid
// ask for more list entries than a 32-bit offset holds; such a stage is refused with one
// Log.txt line naming the file and the figure, and nothing collides with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform_tools.h"
#include "support/portable.h"

namespace {

namespace fs = std::filesystem;

// One triangle from corner to corner of its own box, listed `count` times.
std::string spanningTriangles(int count) {
  std::string x = "xof 0302txt 0064\nMesh m {\n 3; 0;0;0;, 1;1;0;, 1;0;1;;\n " +
                  std::to_string(count) + ";\n";
  for (int i = 0; i < count; ++i) x += i + 1 < count ? " 3;0,1,2;,\n" : " 3;0,1,2;;\n";
  return x + "}\n";
}

std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class CollisionLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::makeTempFolder("mirage-collision-limit");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(CollisionLimit, EntriesPastTheBoundAreRefusedWithTheFigure) {
  // 64 triangles, each covering every cell of the grid.
  const std::string file = (dir_ / "spanning.x").string();
  std::ofstream(file, std::ios::binary) << spanningTriangles(64);
  const fs::path log = dir_ / "Log.txt";
  mirage::logOpen(log.string().c_str());
  const int model = loadModel(file.c_str());
  ASSERT_GE(model, 0);

  struct Case {
    int x, y, z;
    long long entries;  // 64 x the cells: what the grid would list
  };
  const Case refused[] = {
      {4096, 4, 4096, 64LL << 26},  // 2^32: where 32-bit offsets wrap to nothing
      {4096, 1, 4096, 64LL << 24},  // 2^30
      {512, 1, 513, 64LL * 512 * 513},  // the first grid past the bound
  };
  for (const Case& c : refused) {
    EXPECT_EQ(setupCollision(model, -1, c.x, c.y, c.z), -1) << c.x << " " << c.z;
  }
  // The game's grid is well within the bound: built, and every triangle is found.
  ASSERT_EQ(setupCollision(model, -1, 32, 8, 32), 0);
  PolyHitList hits = collideSphere(model, -1, {0.5f, 0.5f, 0.5f}, 2);
  EXPECT_EQ(hits.count, 64);
  freeHitList(&hits);
  deleteModel(model);
  mirage::logClose();

  const std::vector<std::string> lines = readLines(log);
  ASSERT_EQ(lines.size(), std::size(refused));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], file + ": the collision grid would need " +
                            std::to_string(refused[i].entries) + " entries, more than the " +
                            std::to_string(mirage::kMaxCollisionEntries) + " it may hold");
  }
}

}  // namespace
