// The game's own frames, drawn from every corner of the yard, its middle and its high places,
// at eight camera yaws and at the pitch limits: no pixel of the stage keeps the clear colour
// (black), so nothing of it lies beyond the far plane and the sky closes the picture
// everywhere. A frame that shows black anywhere is drawn again without the characters: what
// stays black is the stage's fault; what goes is a character's edge (the camera pulled in
// against the player puts its body across the near plane), counted and reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_support.h"
#include "game/camera/orbit_camera.h"
#include "game/control/wanderers.h"
#include "game/draw/frame.h"
#include "game/game.h"
#include "platform/platform_tools.h"

namespace {

struct Spot {
  const char* where;
  Vec3 feet;
};

// The walkable yard's corners (its walls' inner faces 8,400 from the middle, the body 200 in
// from them: 8,200 out and 8,200 x tan 22.5 along), the middle, and the summit's and the
// rampart's corners above the ground.
const Spot kSpots[] = {{"east-north-east", {8200, 0, 3397}},
                       {"north-north-east", {3397, 0, 8200}},
                       {"north-north-west", {-3397, 0, 8200}},
                       {"west-north-west", {-8200, 0, 3397}},
                       {"west-south-west", {-8200, 0, -3397}},
                       {"south-south-west", {-3397, 0, -8200}},
                       {"south-south-east", {3397, 0, -8200}},
                       {"east-south-east", {8200, 0, -3397}},
                       {"middle", {0, 0, 0}},
                       {"summit's north-west corner", {-400, 2400, 7400}},
                       {"rampart's west end", {-600, 2600, -7300}}};

constexpr int kYaws = 8;
const float kPitches[] = {-CamPitchLimit, 0, CamPitchLimit};
constexpr int kViewsPerSpot = kYaws * 3;

struct Counts {
  int clear = 0;        // pixels still black, the colour the frame was cleared to
  int sky = 0;          // pixels of the sky's blues
  int firstClear = -1;  // index of the first black pixel, top row first
};

Counts CountPixels(const std::vector<uint8_t>& rgba) {
  Counts c;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
    if (r == 0 && g == 0 && b == 0 && c.clear++ == 0) c.firstClear = static_cast<int>(i / 4);
    if (b >= 180 && b > r + 20 && b > g) ++c.sky;
  }
  return c;
}

TEST(SkyCapture, NoClearColourFromAnySpotAtAnyYawOrPitchLimit) {
  const std::string assets = assets_test::assetPath("");
  ASSERT_TRUE(std::filesystem::exists(assets + "ColTestStage.mqo")) << "assets not generated";
  const std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(assets.c_str()), 0);

  // Frame k shows view k - 1: the player stands at the spot, the camera at the view's angles.
  const int views = static_cast<int>(std::size(kSpots)) * kViewsPerSpot;
  std::vector<Counts> seen(views);
  int characterEdgePixels = 0;
  mirage::ScriptHooks hooks;
  hooks.beforePump = [&](int frame) {
    if (frame > views) {
      mirage::scriptRequestQuit();
      return;
    }
    const int view = frame - 1, spot = view / kViewsPerSpot, angle = view % kViewsPerSpot;
    gGame.player.pos = kSpots[spot].feet;
    gGame.player.mode = ActorMode::Stand;
    gGame.player.riseSpeed = 0;
    gGame.camYaw = -Pi + 2 * Pi * static_cast<float>(angle % kYaws) / kYaws;
    gGame.camPitch = kPitches[angle / kYaws];
  };
  hooks.afterPresent = [&](int frame) {
    if (frame > views) return;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(mirage::gfxReadTarget(&rgba, &width, &height));
    ASSERT_EQ(rgba.size(), static_cast<size_t>(width) * height * 4);
    Counts counts = CountPixels(rgba);
    if (counts.clear > 0) {
      // Again with every character out of sight below the stage (the next frame's steps put
      // them back).
      Vec3 feet[1 + WandererCount];
      Actor* actors[] = {&gGame.player, &gGame.wanderers[0].actor, &gGame.wanderers[1].actor,
                         &gGame.wanderers[2].actor, &gGame.wanderers[3].actor};
      for (int a = 0; a < 1 + WandererCount; ++a) {
        feet[a] = actors[a]->pos;
        actors[a]->pos = Vec3{0, -1e6f, 0};
        setModelPosition(actors[a]->model, actors[a]->pos);
      }
      DrawFrame();
      for (int a = 0; a < 1 + WandererCount; ++a) actors[a]->pos = feet[a];
      ASSERT_TRUE(mirage::gfxReadTarget(&rgba, &width, &height));
      const Counts stageOnly = CountPixels(rgba);
      characterEdgePixels += counts.clear - stageOnly.clear;
      counts = stageOnly;
    }
    seen[frame - 1] = counts;
  };
  mirage::platformOptions().seed = 1;
  mirage::scriptDeviceEnable(hooks);
  const int result = GameMain();
  mirage::platformOptions() = {};
  ASSERT_EQ(chdir(before.c_str()), 0);
  ASSERT_EQ(result, 0);

  for (int spot = 0; spot < static_cast<int>(std::size(kSpots)); ++spot) {
    SCOPED_TRACE(kSpots[spot].where);
    int skyViews = 0;
    for (int angle = 0; angle < kViewsPerSpot; ++angle) {
      const Counts& c = seen[spot * kViewsPerSpot + angle];
      EXPECT_EQ(c.clear, 0) << "yaw step " << angle % kYaws << ", pitch " << kPitches[angle / kYaws]
                            << ", first at x " << c.firstClear % 640 << " y " << c.firstClear / 640;
      if (c.sky > 0) ++skyViews;
    }
    EXPECT_GT(skyViews, 0) << "the sky is never seen";
  }
  std::printf("%d frames: %d black pixels on the characters' edges\n", views, characterEdgePixels);
}

}  // namespace
