// The orbit camera: turning, the clamp and the wrap, and the pull-in search.
#include <bit>
#include <cmath>
#include <vector>

#include "game/camera/orbit_camera.h"
#include "game_support.h"

namespace {

// The camera tests write the player's position, the angles and the held-input bits straight into
// gGame, call CameraStep and read the eye, target and angles back. This distance from target to
// eye is worked out in double, so that squaring and summing add no float rounding of their own to
// the tight tolerances.
double EyeDistance() {
  const double dx = double(gGame.camEye.x) - gGame.camTarget.x;
  const double dy = double(gGame.camEye.y) - gGame.camTarget.y;
  const double dz = double(gGame.camEye.z) - gGame.camTarget.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

class CameraTest : public GameTest {};

TEST_F(CameraTest, ClearViewKeepsTheFullDistanceAtStartAngles) {
  gGame.player.pos = Vec3{100, 50, -200};
  CameraStep();
  EXPECT_EQ(gGame.camTarget.x, 100.0f);
  // The target sits 400 above the player's feet: 50 + 400 = 450.
  EXPECT_EQ(gGame.camTarget.y, 450.0f);
  EXPECT_EQ(gGame.camTarget.z, -200.0f);
  // Yaw pi, pitch 0: 1600 along +X, with the float pi's sine making z a hair negative.
  EXPECT_EQ(gGame.camEye.x, 1700.0f);
  EXPECT_EQ(gGame.camEye.y, 450.0f);
  EXPECT_LT(gGame.camEye.z, -200.0f);
  // The sine of the float pi is about -8.7e-8, so z is off by only about -0.00014; the strict
  // comparison above checks the sign and this one the size.
  EXPECT_NEAR(gGame.camEye.z, -200.0f + 1600.0f * std::sin(Pi), 1e-5);
  EXPECT_NEAR(EyeDistance(), 1600.0, 1e-3);
}

TEST_F(CameraTest, OrbitDirectionFollowsYawAndPitch) {
  struct Row {
    float yaw, pitch;
  };
  // The pitches stay inside CamPitchLimit, 0.97 being just below it, so the clamp does not alter
  // them.
  for (const Row& row : std::vector<Row>{{Pi, 0}, {Pi / 2, 0.5f}, {-2.0f, -0.9f}, {0.3f, 0.97f}}) {
    gGame.camYaw = row.yaw;
    gGame.camPitch = row.pitch;
    CameraStep();
    const float c = std::cos(row.pitch), s = std::sin(row.pitch);
    EXPECT_NEAR(gGame.camEye.x - gGame.camTarget.x, -1600 * c * std::cos(row.yaw), 0.01);
    EXPECT_NEAR(gGame.camEye.y - gGame.camTarget.y, -1600 * s, 0.01);  // positive pitch: eye below
    EXPECT_NEAR(gGame.camEye.z - gGame.camTarget.z, 1600 * c * std::sin(row.yaw), 0.01);
  }
}

// The wall stands at x = 1000 facing -X; at the start angles the eye lies along +X from the
// target, and the probe's radius is 50.
TEST_F(CameraTest, PullInByBisection) {
  LoadStage("game_wall.mqo");
  const double step = 1600.0 / 16384.0;  // the interval after 14 halvings
  struct Row {
    const char* what;
    float playerX;
    double low, high;  // where the eye distance must end
  };
  // The midpoints tried start at 800. If each one touches, the 14th is 1600 / 16384, about 0.098;
  // if each one is clear, it is 1600 minus that. The wall at 1000 less the radius of 50 gives 950
  // for a player at x = 0. From -649.95 the full length ends 49.95 from the wall and touches, but
  // a point one last interval shorter is clear.
  const std::vector<Row> rows = {
      {"clear: full length", -700, 1600 - 1e-3, 1600 + 1e-3},
      {"wall across the view: within 0.1 of 950", 0, 950 - 0.1, 950 + 0.1},
      {"wall within 50 of the target: every pass touches", 970, step - 1e-4, step + 1e-4},
      {"only the far end touches: every pass is clear", -649.95f, 1600 - step - 1e-3,
       1600 - step + 1e-3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    gGame.player.pos = Vec3{row.playerX, 0, 0};
    CameraStep();
    EXPECT_GE(EyeDistance(), row.low);
    EXPECT_LE(EyeDistance(), row.high);
    // Always in the orbit direction.
    EXPECT_GT(gGame.camEye.x, gGame.camTarget.x);
    EXPECT_NEAR(gGame.camEye.y, gGame.camTarget.y, 1e-3);
  }
  // The pull-in lasts only while the wall is in the way.
  gGame.player.pos = Vec3{-700, 0, 0};
  CameraStep();
  EXPECT_NEAR(EyeDistance(), 1600.0, 1e-3);
}

TEST_F(CameraTest, PitchStopsExactlyAtTheLimit) {
  // Comparing bits pins the constant exactly, with no tolerance.
  EXPECT_EQ(std::bit_cast<uint32_t>(CamPitchLimit), 0x3F78861Cu);
  struct Row {
    uint32_t held;
    float limit;
  };
  for (const Row& row : std::vector<Row>{{PadCamera | PadUp, -CamPitchLimit},
                                         {PadCamera | PadDown, CamPitchLimit}}) {
    gGame.camPitch = 0;
    gGame.padHeld = row.held;
    CameraStep();
    EXPECT_EQ(gGame.camPitch, row.limit > 0 ? CamTurnStep : -CamTurnStep);
    // With the first step this makes 41 steps of 0.05, or 2.05 in all, far past the limit, so the
    // clamp has to hold over many frames.
    for (int frame = 0; frame < 40; ++frame) CameraStep();
    EXPECT_EQ(gGame.camPitch, row.limit);
    EXPECT_NEAR(std::fabs(gGame.camPitch), 0.97079635f, 1e-7);
  }
}

TEST_F(CameraTest, TurningTable) {
  struct Row {
    const char* what;
    float yaw, pitch;
    uint32_t held;
    float expectedYaw, expectedPitch;
    // Rows that leave this out get 0, meaning no turn from this source.
    uint32_t turn = 0;  // gGame.camTurnHeld: the right stick's or the mouse's turn
  };
  // The expected values repeat the additions in the order the camera makes them, since the checks
  // are exact and float rounding depends on the order. Left and up come before right and down, as
  // the row with opposite bits shows.
  const std::vector<Row> rows = {
      {"right from 3.1 wraps at once", 3.1f, 0, PadCamera | PadRight, (3.1f + 0.05f) - 6.28318548f,
       0},
      {"left from -3.1 wraps at once", -3.1f, 0, PadCamera | PadLeft, (-3.1f - 0.05f) + 6.28318548f,
       0},
      {"left", 1.0f, 0, PadCamera | PadLeft, 1.0f - 0.05f, 0},
      {"up raises the eye", 1.0f, 0.2f, PadCamera | PadUp, 1.0f, 0.2f - 0.05f},
      {"opposite bits cancel", 1.0f, 0.2f, PadCamera | PadLeft | PadRight | PadUp | PadDown,
       (1.0f - 0.05f) + 0.05f, (0.2f - 0.05f) + 0.05f},
      {"no turning without the camera input", 1.0f, 0.2f, PadLeft | PadUp, 1.0f, 0.2f},
      {"the stick turns while the player runs", 1.0f, 0.2f, PadLeft | PadUp, 1.0f + 0.05f,
       0.2f - 0.05f, PadRight | PadUp},
      {"the stick's turn wraps", 3.1f, 0, 0, (3.1f + 0.05f) - 6.28318548f, 0, PadRight},
      {"the stick's turn stops at the limit", 1.0f, CamPitchLimit, 0, 1.0f, CamPitchLimit,
       PadDown},
      {"stick and camera input together: one step", 1.0f, 0, PadCamera | PadRight, 1.0f + 0.05f,
       0, PadRight},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    gGame.camYaw = row.yaw;
    gGame.camPitch = row.pitch;
    // Both inputs are set for each row, because CameraStep reads them from the shared state and an
    // earlier row's bits would carry over.
    gGame.padHeld = row.held;
    gGame.camTurnHeld = row.turn;
    CameraStep();
    EXPECT_EQ(gGame.camYaw, row.expectedYaw);
    EXPECT_EQ(gGame.camPitch, row.expectedPitch);
  }
  // This checks the table's own formula: 3.15 is just past pi and wraps to about -3.133.
  EXPECT_NEAR(rows[0].expectedYaw, -3.1331853f, 1e-6);
}

}  // namespace
