// Whole frames through the real game loop (mirage-replay): input sampling, press detection and
// the order of the steps within a frame.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_support.h"

namespace {

namespace fs = std::filesystem;

struct Trace {
  std::map<std::string, size_t> column;
  std::vector<std::vector<float>> frames;  // frames[k] is frame k + 1
  float At(int frame, const std::string& name) const {
    return frames.at(frame - 1).at(column.at(name));
  }
};

// Runs the game in a folder holding the stand-in character as "DxChara.x" and, when given, a
// fixture stage as "ColTestStage.mqo"; the other assets are missing, which the game survives.
Trace Replay(const std::string& name, const char* stage, const std::string& input, int frames) {
  const fs::path dir = fs::path(ScratchDir()) / ("replay_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(FixturePath("game_chara.x"), dir / "DxChara.x");
  if (stage) fs::copy_file(FixturePath(stage), dir / "ColTestStage.mqo");
  std::ofstream(dir / "input.txt") << input;
  const std::string command =
      std::string(MIRAGE_BINARY_DIR) + "/tools/replay/mirage-replay --assets " + dir.string() +
      " --frames " + std::to_string(frames) + " --seed 5 --input " + (dir / "input.txt").string() +
      " --trace " + (dir / "trace.txt").string();
  Trace trace;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(dir / "trace.txt");
  std::string line;
  if (std::getline(in, line)) {
    std::istringstream header(line);
    std::string word;
    for (size_t i = 0; header >> word; ++i) trace.column[word] = i;
  }
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::vector<float> values;
    std::string word;
    while (row >> word) values.push_back(std::strtof(word.c_str(), nullptr));
    trace.frames.push_back(values);
  }
  EXPECT_EQ(trace.frames.size(), static_cast<size_t>(frames));
  return trace;
}

// Without a stage nothing collides. The camera has not run before the first frame, so Up
// moves by (-30, -30, -30); from then on the camera is behind the player and Up runs
// horizontally away from it at 30 per frame.
TEST(Replay, FirstFrameSteersByTheUnsetCamera) {
  const Trace t = Replay("first_frame", nullptr, "40 8\n", 40);
  ASSERT_EQ(t.frames.size(), 40u);
  EXPECT_EQ(t.At(1, "player.x"), -30.0f);
  EXPECT_EQ(t.At(1, "player.y"), -30.0f);
  EXPECT_EQ(t.At(1, "player.z"), -30.0f);
  for (int f = 2; f <= 40; ++f) {
    const float dx = t.At(f, "player.x") - t.At(f - 1, "player.x");
    const float dz = t.At(f, "player.z") - t.At(f - 1, "player.z");
    EXPECT_EQ(t.At(f, "player.y"), -30.0f) << f;
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 30.0f, 1e-3) << f;
    // Away from the camera: the eye stays on the far side of the target.
    const float ex = t.At(f, "cam.target.x") - t.At(f, "cam.eye.x");
    const float ez = t.At(f, "cam.target.z") - t.At(f, "cam.eye.z");
    EXPECT_GT(dx * ex + dz * ez, 0.0f) << f;
  }
}

// The jump key (mask 0x10) is sampled as a press only in the frame it is first seen. Pressed
// with the camera bit (0x40) or with left Shift held, it gives no jump, and holding it on after
// the camera input is released does not jump either.
TEST(Replay, JumpPressIsForgottenInCameraMode) {
  const std::string input =
      "5 0\n"
      "5 50\n"   // jump pressed with the camera bit: no jump
      "10 10\n"  // camera released, jump still held: no jump
      "5 0\n"
      "5 10 shift\n"  // jump pressed with left Shift: no jump
      "10 10\n"       // Shift released, jump still held: no jump
      "5 0\n"
      "100 10\n";  // a fresh press: one jump, however long it is held
  const Trace t = Replay("jump_press", "game_floor.mqo", input, 150);
  ASSERT_EQ(t.frames.size(), 150u);
  int jumpStarts = 0;
  for (int f = 1; f <= 150; ++f) {
    const bool airborne =
        static_cast<int>(t.At(f, "player.mode")) == static_cast<int>(ActorMode::Jump);
    const bool before =
        f > 1 && static_cast<int>(t.At(f - 1, "player.mode")) == static_cast<int>(ActorMode::Jump);
    if (airborne && !before) {
      ++jumpStarts;
      EXPECT_EQ(f, 46);
      EXPECT_EQ(t.At(f, "player.riseSpeed"), 97.0f);
      EXPECT_EQ(t.At(f, "player.y"), 97.0f);
    }
  }
  EXPECT_EQ(jumpStarts, 1);
}

// Left with Shift turns the camera by 0.05 a frame and does not move the player; the camera
// still follows the player.
TEST(Replay, ShiftTurnsTheCameraInsteadOfThePlayer) {
  const Trace t = Replay("camera_turn", "game_floor.mqo", "20 2 shift\n", 20);
  ASSERT_EQ(t.frames.size(), 20u);
  float yaw = CamStartYaw;
  for (int f = 1; f <= 20; ++f) {
    yaw -= 0.05f;
    EXPECT_EQ(t.At(f, "cam.yaw"), yaw) << f;
    EXPECT_EQ(t.At(f, "player.x"), 0.0f) << f;
    EXPECT_EQ(t.At(f, "player.z"), 0.0f) << f;
    EXPECT_EQ(t.At(f, "cam.target.y"), t.At(f, "player.y") + 400.0f) << f;
  }
}

}  // namespace
