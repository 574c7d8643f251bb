// The game on its own assets, run by mirage-replay: the player stands at the origin, running
// into a wall stops, and every wanderer comes down onto a floor and keeps to the floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "asset_support.h"
#include "platform/platform_tools.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kJump = 2;               // the airborne mode
constexpr float kInside = 8400 - 199;  // the outer walls' inner faces lie 8400 out; body 200

// One line per frame of the replay trace, read by column name.
class Trace {
 public:
  bool read(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return false;
    std::istringstream header(line);
    for (std::string name; header >> name;) column_[name] = static_cast<int>(column_.size());
    while (std::getline(in, line)) {
      std::istringstream values(line);
      std::vector<double> row;
      for (double v; values >> v;) row.push_back(v);
      if (row.size() == column_.size()) rows_.push_back(row);
    }
    return !rows_.empty();
  }
  int frames() const { return static_cast<int>(rows_.size()); }
  // Value of a column after frame f (0-based index into the trace).
  double at(int f, const std::string& name) const { return rows_[f][column_.at(name)]; }

 private:
  std::map<std::string, int> column_;
  std::vector<std::vector<double>> rows_;
};

class Play : public testsupport::TempFolderTest {
 protected:
  Play() : TempFolderTest("mirage-play") {}

  // Runs the game for `frames` frames on the generated assets with the given input lines.
  // The frames are not rasterised (--no-draw): the trace is the same drawn or not (the replay
  // tests check that), and on a software renderer the drawing would take a hundred times as
  // long as the game.
  Trace run(int frames, int seed, const std::string& input) {
    const fs::path inputFile = write("input.txt", input);
    const std::string command =
        std::string(MIRAGE_BINARY_DIR) + "/tools/replay/mirage-replay --assets " +
        (fs::path(MIRAGE_BINARY_DIR) / "assets").string() + " --frames " + std::to_string(frames) +
        " --seed " + std::to_string(seed) + " --input " + inputFile.string() + " --no-draw" +
        " --trace " + (dir_ / "trace.txt").string();
    const testsupport::ToolRun said = testsupport::runTool(command);
    EXPECT_EQ(said.exitCode, 0) << command << "\n" << said.output;
    Trace trace;
    EXPECT_TRUE(trace.read(dir_ / "trace.txt")) << command << "\n" << said.output;
    EXPECT_EQ(trace.frames(), frames);
    return trace;
  }

  // Runs the game in a folder of its own holding the generated assets, without the shader
  // files named in `leaveOut` (a shader that does not load leaves the platform's own in its
  // place), and returns the picture after frame `frame`.
  std::shared_ptr<mirage::Image> picture(int frame, const std::string& input,
                                         const std::vector<std::string>& leaveOut,
                                         const std::string& name) {
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(fs::path(MIRAGE_BINARY_DIR) / "assets")) {
      const std::string file = entry.path().filename().string();
      if (file == "Log.txt" || std::find(leaveOut.begin(), leaveOut.end(), file) != leaveOut.end())
        continue;
      fs::copy_file(entry.path(), folder / file);
    }
    const fs::path inputFile = write("input.txt", input);
    const fs::path png = dir_ / (name + ".png");
    const std::string command =
        std::string(MIRAGE_BINARY_DIR) + "/tools/replay/mirage-replay --assets " + folder.string() +
        " --frames " + std::to_string(frame) + " --seed 1 --input " + inputFile.string() +
        " --capture " + std::to_string(frame) + ":" + png.string();
    const testsupport::ToolRun said = testsupport::runTool(command);
    EXPECT_EQ(said.exitCode, 0) << command << "\n" << said.output;
    std::string error;
    auto image = mirage::decodeImageFile(png.string(), &error);
    EXPECT_TRUE(image) << error;
    return image;
  }
};

TEST_F(Play, PlayerStandsOnTheGroundAtTheOrigin) {
  Trace t = run(60, 1, "");
  ASSERT_EQ(t.frames(), 60);
  for (int f = 0; f < t.frames(); ++f) {
    EXPECT_EQ(t.at(f, "player.x"), 0) << f;
    EXPECT_EQ(t.at(f, "player.y"), 0) << f;
    EXPECT_EQ(t.at(f, "player.z"), 0) << f;
    EXPECT_EQ(t.at(f, "player.mode"), 0) << f;  // standing
  }
}

// Down runs toward the camera, which starts on the player's +X side: straight at the east
// outer wall over open ground. The capsule stops 200 short of the wall and stays there.
TEST_F(Play, RunningIntoAWallStops) {
  Trace t = run(450, 1, "450 1\n");
  ASSERT_EQ(t.frames(), 450);
  const int last = t.frames() - 1;
  const double x = t.at(last, "player.x");
  EXPECT_GE(x, kInside - 31);
  EXPECT_LE(x, kInside + 1);
  EXPECT_EQ(t.at(last, "player.y"), 0);
  for (int f = last - 40; f <= last; ++f) {
    EXPECT_EQ(t.at(f, "player.x"), x) << "still moving at frame " << f;
  }
}

// The camera starts on the player's +X side and keeps its direction, so up runs toward -X,
// down toward +X, right toward +Z and left toward -Z. The route climbs the northern ramps
// from the ground to the terrace (400), the tower block (1200) and the summit (2400), then
// runs off the summit's west edge and lands on the ground 2400 below.
TEST_F(Play, RampsClimbToTheSummitAndItsEdgeDrops) {
  const char* route =
      "73 1\n77 4\n"  // to the foot of the first ramp, up it
      "63 8\n66 4\n"  // along the terrace to the second ramp, up it
      "67 1\n90 4\n"  // along the tower block to the third ramp, up it
      "160 8\n";      // off the summit
  Trace t = run(596, 1, route);
  ASSERT_EQ(t.frames(), 596);
  struct Leg {
    int frame;
    double y;
  };
  for (Leg leg : {Leg{149, 400}, Leg{278, 1200}, Leg{435, 2400}}) {
    EXPECT_EQ(t.at(leg.frame, "player.y"), leg.y) << "frame " << leg.frame;
    EXPECT_NE(t.at(leg.frame, "player.mode"), kJump) << "frame " << leg.frame;
  }
  bool fell = false;
  for (int f = 436; f < t.frames(); ++f) fell = fell || t.at(f, "player.mode") == kJump;
  EXPECT_TRUE(fell) << "the summit's edge is a ledge";
  EXPECT_EQ(t.at(595, "player.y"), 0);
  EXPECT_NE(t.at(595, "player.mode"), kJump);
}

// The western bridge spans x -5800..-4800, z 1600..3200 with its underside 800 above the
// ground: the player walks west under it, and a jump beneath it hits the head at once (feet
// at 800 - 700 = 100) and comes straight back down.
TEST_F(Play, WalkUnderTheBridgeAndBumpTheHead) {
  Trace t = run(320, 1, "43 4\n50 8\n37 4\n127 8\n1 18\n62 8\n");
  ASSERT_EQ(t.frames(), 320);
  double highest = 0;
  bool jumped = false;
  for (int f = 245; f < t.frames(); ++f) {
    EXPECT_LT(t.at(f, "player.x"), -4800) << "under the bridge at frame " << f;
    EXPECT_GT(t.at(f, "player.z"), 1600 + 200) << "frame " << f;
    EXPECT_LT(t.at(f, "player.z"), 3200 - 200) << "frame " << f;
    highest = std::max(highest, t.at(f, "player.y"));
    jumped = jumped || t.at(f, "player.mode") == kJump;
  }
  EXPECT_TRUE(jumped);
  EXPECT_GT(highest, 50);
  EXPECT_LE(highest, 100.01);
  EXPECT_LT(t.at(319, "player.x"), -5800 - 200) << "walked on out from under the bridge";
  EXPECT_EQ(t.at(319, "player.y"), 0);
}

// The player runs across the view (camera turned a quarter), seen from the side. Drawn with
// our vertex shader or with the platform's own (our pixel shader in both), the pictures agree
// point for point: the pose is skinned the same. Drawn with the platform's own pixel shader
// instead of ours, the character shows its material colours: ours replaces them with the
// stage seen through it, so the two differ over the character's whole body.
TEST_F(Play, CamouflageShadersDrawThePoseOfThePlatformsOwnSkinning) {
  const std::string input = "31 2 shift\n60 4\n";
  auto ours = picture(85, input, {}, "ours");
  auto platformVertex = picture(85, input, {"SkinMesh4_OpticalCamouflageVS.vso"}, "vs");
  auto platformBoth =
      picture(85, input, {"SkinMesh4_OpticalCamouflageVS.vso", "SkinMesh4_OpticalCamouflagePS.pso"},
              "both");
  ASSERT_TRUE(ours && platformVertex && platformBoth);
  ASSERT_EQ(ours->rgba.size(), platformVertex->rgba.size());
  ASSERT_EQ(ours->rgba.size(), platformBoth->rgba.size());
  size_t differentPose = 0, camouflaged = 0;
  const size_t pixels = ours->rgba.size() / 4;
  for (size_t i = 0; i < pixels; ++i) {
    int poseDelta = 0, shaderDelta = 0;
    for (int c = 0; c < 3; ++c) {
      poseDelta =
          std::max(poseDelta, std::abs(ours->rgba[i * 4 + c] - platformVertex->rgba[i * 4 + c]));
      shaderDelta =
          std::max(shaderDelta, std::abs(ours->rgba[i * 4 + c] - platformBoth->rgba[i * 4 + c]));
    }
    if (poseDelta > 2) ++differentPose;
    if (shaderDelta > 24) ++camouflaged;
  }
  EXPECT_LT(differentPose, pixels / 1000) << "our skinning draws another pose";
  EXPECT_GT(camouflaged, 1500u) << "the character keeps its own colours";
}

// Each wanderer is standing or running on a floor by frame 300 (the one that starts at 7300
// falls at once), and from then on it never leaves the yard, never sinks below the ground,
// never stays airborne for long, and whenever it is grounded its feet are on a stage floor.
TEST_F(Play, EveryWandererComesDownOntoAFloorAndKeepsToFloors) {
  const std::vector<assets_test::Triangle> stage =
      assets_test::worldTriangles(assets_test::assetPath("ColTestStage.mqo"));
  ASSERT_FALSE(stage.empty());
  auto onFloor = [&](double x, double y, double z) {
    for (const assets_test::Triangle& tri : stage) {
      float h;
      if (tri.normal.y > 0 &&
          assets_test::heightAt(tri, static_cast<float>(x), static_cast<float>(z), &h) &&
          std::fabs(h - y) < 1.0)
        return true;
    }
    return false;
  };
  for (int seed : {1, 2}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Trace t = run(600, seed, "");
    ASSERT_EQ(t.frames(), 600);
    EXPECT_EQ(t.at(0, "w1.mode"), kJump) << "the high wanderer starts falling at once";
    for (int w = 0; w < 4; ++w) {
      const std::string p = "w" + std::to_string(w) + ".";
      SCOPED_TRACE(p);
      int landed = -1, airborne = 0, longestAirborne = 0;
      for (int f = 0; f < t.frames(); ++f) {
        const double x = t.at(f, p + "x"), y = t.at(f, p + "y"), z = t.at(f, p + "z");
        ASSERT_LT(std::fabs(x), kInside + 1) << "frame " << f;
        ASSERT_LT(std::fabs(z), kInside + 1) << "frame " << f;
        ASSERT_GE(y, -1.0) << "frame " << f;
        if (t.at(f, p + "mode") == kJump) {
          longestAirborne = std::max(longestAirborne, ++airborne);
          continue;
        }
        airborne = 0;
        EXPECT_TRUE(onFloor(x, y, z))
            << "grounded off the floors at frame " << f << ": " << x << " " << y << " " << z;
        if (landed < 0) landed = f;
      }
      EXPECT_GE(landed, 0);
      EXPECT_LE(landed, 300);
      EXPECT_LT(longestAirborne, 200);
    }
  }
}

}  // namespace
