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
#include "platform/core/random.h"
#include "platform/device/script/script_device.h"
#include "platform/gfx/gfx.h"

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
  int clear = 0;        // black pixels (the colour the frame was cleared to) with a black neighbour
  int specks = 0;       // black pixels standing alone
  int sky = 0;          // pixels of the sky's blues
  int firstClear = -1;  // index of the first of `clear`, top row first
};

// A stage cut by the far plane or open to the void shows black areas. A lone black pixel is
// the software rasteriser's: it now and then leaves one where a floor crosses the near plane
// a few units from the eye; those are counted apart.
Counts CountPixels(const std::vector<uint8_t>& rgba, int width, int height) {
  auto black = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  Counts c;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      if (p[2] >= 180 && p[2] > p[0] + 20 && p[2] > p[1]) ++c.sky;
      if (!black(x, y)) continue;
      bool alone = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          alone = alone && ((dx == 0 && dy == 0) || !black(x + dx, y + dy));
      if (alone) {
        ++c.specks;
      } else if (c.clear++ == 0) {
        c.firstClear = y * width + x;
      }
    }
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
  int characterEdgePixels = 0, specks = 0;
  mirage::ScriptHooks hooks;
  hooks.beforePump = [&](int frame) {
    if (frame > views) {
      mirage::scriptRequestQuit();
      return;
    }
    const int view = frame - 1, spot = view / kViewsPerSpot, angle = view % kViewsPerSpot;
    gPlayer.pos = kSpots[spot].feet;
    gPlayer.mode = 0;  // standing
    gPlayer.riseSpeed = 0;
    gCamYaw = -3.14159274f + 2 * 3.14159274f * static_cast<float>(angle % kYaws) / kYaws;
    gCamPitch = kPitches[angle / kYaws];
  };
  hooks.afterPresent = [&](int frame) {
    if (frame > views) return;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(mirage::gfxReadTarget(&rgba, &width, &height));
    ASSERT_EQ(rgba.size(), static_cast<size_t>(width) * height * 4);
    Counts counts = CountPixels(rgba, width, height);
    if (counts.clear + counts.specks > 0) {
      // Again with every character out of sight below the stage (the next frame's steps put
      // them back).
      Vec3 feet[1 + WandererCount];
      Actor* actors[] = {&gPlayer, &gWanderers[0].actor, &gWanderers[1].actor, &gWanderers[2].actor,
                         &gWanderers[3].actor};
      for (int a = 0; a < 1 + WandererCount; ++a) {
        feet[a] = actors[a]->pos;
        actors[a]->pos = Vec3{0, -1e6f, 0};
        setModelPosition(actors[a]->model, actors[a]->pos);
      }
      DrawFrame();
      for (int a = 0; a < 1 + WandererCount; ++a) actors[a]->pos = feet[a];
      ASSERT_TRUE(mirage::gfxReadTarget(&rgba, &width, &height));
      const Counts stageOnly = CountPixels(rgba, width, height);
      characterEdgePixels += counts.clear + counts.specks - stageOnly.clear - stageOnly.specks;
      counts = stageOnly;
    }
    seen[frame - 1] = counts;
  };
  mirage::randomSeedOverride(1);
  mirage::scriptDeviceEnable(hooks);
  const int result = GameMain();
  mirage::scriptDeviceDisable();
  mirage::randomClearSeedOverride();
  ASSERT_EQ(chdir(before.c_str()), 0);
  ASSERT_EQ(result, 0);

  for (int spot = 0; spot < static_cast<int>(std::size(kSpots)); ++spot) {
    SCOPED_TRACE(kSpots[spot].where);
    int skyViews = 0;
    for (int angle = 0; angle < kViewsPerSpot; ++angle) {
      const Counts& c = seen[spot * kViewsPerSpot + angle];
      EXPECT_EQ(c.clear, 0) << "yaw step " << angle % kYaws << ", pitch " << kPitches[angle / kYaws]
                            << ", first at x " << c.firstClear % 640 << " y " << c.firstClear / 640
                            << ", " << c.specks << " alone";
      if (c.sky > 0) ++skyViews;
      specks += c.specks;
    }
    EXPECT_GT(skyViews, 0) << "the sky is never seen";
  }
  std::printf("%d frames: %d black pixels on the characters' edges, %d lone black pixels\n", views,
              characterEdgePixels, specks);
  EXPECT_LE(specks, views / 20) << "lone black pixels are no longer rare";
}

}  // namespace
