// mirage-collide as a stage author runs it: its answers equal testing every polygon of the
// same model, malformed lines are reported and skipped, bad arguments and models fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform_tools.h"
#include "stage_support.h"
#include "support/portable.h"

namespace {

namespace fs = std::filesystem;

const std::string kTool = std::string(MIRAGE_BINARY_DIR) + "/tools/collide/mirage-collide";
// The list test below pins what this model holds: polygons 0 and 1 are a flat floor 1000 by 1000
// at height 0, and polygon 2 is a wall at x 500.
const std::string kFloorWall = std::string(MIRAGE_FIXTURES_DIR) + "/collision_floor_wall.mqo";

// The exit code stays -1 until a run has filled it in, so an unused result cannot pass for
// success.
struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, so callers see missing output as no
// output.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CollideTool : public ::testing::Test {
 protected:
  // Each test gets its own folder, because run() always uses the same three file names in it.
  void SetUp() override {
    dir_ = testsupport::makeTempFolder("mirage-collide");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The shell splits args, so one string can carry several arguments, and it redirects all three
  // streams to files. That keeps standard output and standard error apart for separate checks.
  ToolRun run(const std::string& args, const std::string& input) {
    // The stream is a temporary, closed at the end of this statement, so the whole input is on
    // disk before the tool starts.
    std::ofstream(dir_ / "in.txt", std::ios::binary) << input;
    const std::string cmd = kTool + " " + args + " < " + (dir_ / "in.txt").string() + " > " +
                            (dir_ / "out.txt").string() + " 2> " + (dir_ / "err.txt").string();
    ToolRun r;
    r.exitCode = testsupport::exitCodeOf(std::system(cmd.c_str()));
    r.out = readFile(dir_ / "out.txt");
    r.err = readFile(dir_ / "err.txt");
    return r;
  }

  fs::path dir_;
};

// The newline that ends the text adds no entry, but a blank line in the middle is kept as an empty
// string.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Builds the line the tool should print: the count, then the polygon numbers in list order. Hits
// on polygons 3 and 7 give "2 3 7", no hits give "0". It frees the list, so a caller must not use
// its own copy afterwards.
std::string answerOf(PolyHitList list) {
  std::string out = std::to_string(list.count);
  for (int i = 0; i < list.count; ++i) out += " " + std::to_string(list.polys[i].polyNo);
  freeHitList(&list);
  return out;
}

// Writes triangles as an .mqo object, one face per triangle, so that polygon i is triangle i
// (z is written negated because the loader turns the file's right-handed z around).
void writeStage(const fs::path& path, const std::vector<mirage::CollisionTriangle>& tris) {
  std::ofstream out(path, std::ios::binary);
  out << "Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"stage\" {\n\tdepth 0\n"
      << "\tvisible 15\n\tvertex " << tris.size() * 3 << " {\n";
  char buffer[128];
  for (const auto& t : tris) {
    for (const Vec3& v : t.vertex) {
      // Nine significant digits bring a float back exactly, so the loaded corners equal the
      // generated ones.
      std::snprintf(buffer, sizeof buffer, "\t\t%.9g %.9g %.9g\n", double(v.x), double(v.y),
                    double(-v.z));
      out << buffer;
    }
  }
  out << "\t}\n\tface " << tris.size() << " {\n";
  for (size_t i = 0; i < tris.size(); ++i) {
    // No corners are shared: triangle 2 takes vertices 6, 7 and 8.
    out << "\t\t3 V(" << 3 * i << " " << 3 * i + 1 << " " << 3 * i + 2 << ")\n";
  }
  out << "\t}\n}\nEof\n";
}

TEST_F(CollideTool, AgreesWithTestingEveryPolygon) {
  mirage::ref::Rng rng(41);
  const std::vector<mirage::CollisionTriangle> tris = mirage::test::randomStage(rng, 250, 5000);
  const fs::path stage = dir_ / "stage.mqo";
  writeStage(stage, tris);

  // The same model in this process, with the brute force as the reference.
  const int model = loadModel(stage.string().c_str());
  ASSERT_GE(model, 0);
  ASSERT_EQ(setupCollision(model, -1, 32, 8, 32), 0);
  // This refers to data held by the model, so every brute-force query has to come before
  // deleteModel.
  const mirage::CollisionData& data = *mirage::modelFromHandle(model)->collision;
  // Answers are compared by polygon number, and a triangle lost in loading would shift the numbers
  // after it.
  ASSERT_EQ(data.triangles.size(), tris.size());

  std::string input;
  std::vector<std::string> want;
  char buffer[256];
  for (int i = 0; i < 400; ++i) {
    const Vec3 a{rng.uniform(-5500, 5500), rng.uniform(-500, 2500), rng.uniform(-5500, 5500)};
    if (i % 2) {
      const float r = rng.uniform(0, 1500);
      std::snprintf(buffer, sizeof buffer, "sphere %.9g %.9g %.9g %.9g\n", double(a.x), double(a.y),
                    double(a.z), double(r));
      want.push_back(answerOf(mirage::bruteForceSphere(data, -1, a, r)));
    } else {
      const Vec3 b = VecAdd(a, rng.point(1600));
      const float r = rng.uniform(0, 300);
      std::snprintf(buffer, sizeof buffer, "capsule %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n",
                    double(a.x), double(a.y), double(a.z), double(b.x), double(b.y), double(b.z),
                    double(r));
      want.push_back(answerOf(mirage::bruteForceCapsule(data, -1, a, b, r)));
    }
    // The query and its expected answer are added in the same turn, so output line n belongs to
    // want[n].
    input += buffer;
  }
  deleteModel(model);

  // The grid differs from the 32 by 8 by 32 one set up above, as the division must not change an
  // answer.
  const ToolRun r = run(stage.string() + " --grid 16 4 16", input);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(lines(r.out), want);
  // Agreement on empty answers would prove little, so more than 100 of the 400 queries must hit
  // something.
  int nonEmpty = 0;
  for (const std::string& w : want) nonEmpty += w != "0";
  EXPECT_GT(nonEmpty, 100);
}

TEST_F(CollideTool, ListsEveryPolygonWithCornersAndNormal) {
  const ToolRun r = run(kFloorWall, "list\n");
  EXPECT_EQ(r.exitCode, 0);
  // Each row is the polygon number, three corners and the normal, 13 numbers in all.
  EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                              "0 0 0 0 0 0 1000 1000 0 1000 0 1 0",
                              "1 0 0 0 1000 0 1000 1000 0 0 0 1 0",
                              "2 500 0 200 500 400 200 500 0 600 1 0 0",
                          }));
}

TEST_F(CollideTool, ReportsMalformedLinesAndGoesOn) {
  const ToolRun r = run(kFloorWall,
                        "sphere 100 0 700 10\n"
                        "sphere 100 0\n"
                        "\n"
                        "capsule 1 2 3 4 5 six 7\n"
                        "cube 1 2 3\n"
                        "sphere 1 2 3 -4\n"
                        "list extra\n"
                        "sphere 1 2 3 1e99\n"
                        "capsule 500 300 0 500 300 1000 1\n"
                        "sphere 100 1e-45 700 10\n");  // too small for a float, still a number
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(lines(r.out), (std::vector<std::string>{"1 0", "1 2", "1 0"}));
  const std::vector<std::string> err = lines(r.err);
  ASSERT_EQ(err.size(), 6u) << r.err;
  const char* starts[] = {"error: line 2: ", "error: line 4: ", "error: line 5: ",
                          "error: line 6: ", "error: line 7: ", "error: line 8: "};
  for (size_t i = 0; i < err.size(); ++i) {
    EXPECT_EQ(err[i].rfind(starts[i], 0), 0u) << err[i];
    EXPECT_GT(err[i].size(), std::string(starts[i]).size()) << "a reason follows";
  }
}

TEST_F(CollideTool, BadArgumentsAndModelsFail) {
  // Exit code 2 stands for a bad command line, 1 for a model that cannot be loaded.
  struct Case {
    std::string args;
    int exitCode;
  } cases[] = {
      {"", 2},
      {kFloorWall + " --grid 4 4", 2},
      {kFloorWall + " --grid 4 0 4", 2},
      {kFloorWall + " --grid 4 x 4", 2},
      {kFloorWall + " --frobnicate", 2},
      {kFloorWall + " " + kFloorWall, 2},
      {(dir_ / "missing.mqo").string(), 1},
  };
  for (const Case& k : cases) {
    const ToolRun r = run(k.args, "list\n");
    EXPECT_EQ(r.exitCode, k.exitCode) << k.args;
    EXPECT_EQ(r.out, "") << k.args;
    EXPECT_NE(r.err, "") << k.args;
  }
  std::ofstream(dir_ / "broken.mqo") << "Metasequoia Document\nFormat Text Ver 9.9\n";
  const ToolRun r = run((dir_ / "broken.mqo").string(), "list\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("broken.mqo"), std::string::npos) << r.err;
}

}  // namespace
