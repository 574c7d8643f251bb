// The game's own frames with what it tells the player over them: the help card at the start,
// gone once the player runs; F3's line of steps and pictures a second, on and off again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "asset_support.h"
#include "game/draw/frame.h"
#include "game/game.h"
#include "game/hud/help_card.h"
#include "platform/platform_tools.h"

namespace {

using Frames = std::map<int, std::vector<uint8_t>>;

// Runs the game on the generated assets for `frames` frames, calling `input` before each pump,
// and keeps the pictures of the frames asked for.
Frames play(int frames, const std::vector<int>& keep, const std::function<void(int)>& input) {
  const std::string before = std::filesystem::current_path().string();
  EXPECT_EQ(chdir(assets_test::assetPath("").c_str()), 0);
  Frames kept;
  mirage::ScriptHooks hooks;
  hooks.beforePump = [&](int frame) {
    if (frame > frames) mirage::scriptRequestQuit();
    // Only the frames looked at are rasterised, to keep the long runs short.
    mirage::platformOptions().rasterising = std::find(keep.begin(), keep.end(), frame) != keep.end();
    input(frame);
  };
  hooks.afterPresent = [&](int frame) {
    for (int k : keep) {
      if (k != frame) continue;
      int w = 0, h = 0;
      EXPECT_TRUE(mirage::gfxReadTarget(&kept[frame], &w, &h));
    }
  };
  mirage::platformOptions().seed = 7;
  mirage::scriptDeviceEnable(hooks);
  EXPECT_EQ(GameMain(), 0);
  mirage::platformOptions() = {};
  EXPECT_EQ(chdir(before.c_str()), 0);
  return kept;
}

struct Box {
  int left, top, right, bottom;
};

// Pixels inside the box that differ between two pictures, and those of exactly the colour.
int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Box box) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * 640 + x) * 4;
      if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
    }
  return n;
}

int ofColour(const std::vector<uint8_t>& p, Box box, int r, int g, int b) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * 640 + x) * 4;
      if (p[i] == r && p[i + 1] == g && p[i + 2] == b) ++n;
    }
  return n;
}

const Box kMiddle{120, 160, 520, 320};
const Box kCorner{0, 0, 320, 30};

TEST(HudCapture, HelpCardAtTheStartGoneOnceThePlayerRuns) {
  // The same game twice, the second with the card put away before the first frame.
  const Frames withCard = play(80, {20, 79}, [](int frame) {
    mirage::scriptSetKey(KeyUp, frame >= 40);
  });
  const Frames without = play(80, {20, 79}, [](int frame) {
    if (frame == 1) gHelpCard.fadeFrames = HelpCardFadeFrames;
    mirage::scriptSetKey(KeyUp, frame >= 40);
  });
  ASSERT_EQ(withCard.size(), 2u);
  ASSERT_EQ(without.size(), 2u);
  EXPECT_GT(differing(withCard.at(20), without.at(20), kMiddle), 20000);
  EXPECT_GT(ofColour(withCard.at(20), kMiddle, 235, 235, 235), 500) << "the card's text";
  EXPECT_GT(ofColour(withCard.at(20), kMiddle, 255, 210, 60), 20) << "the card's title";
  EXPECT_EQ(ofColour(without.at(20), kMiddle, 235, 235, 235), 0);
  // Running from frame 40 put it away within its half a second of fading.
  EXPECT_EQ(differing(withCard.at(79), without.at(79), Box{0, 0, 640, 480}), 0);
}

TEST(HudCapture, HelpCardAtHalfSizeKeepsItsLinesInsideThePicture) {
  // Drawn at 320 x 240 even the font's own cell leaves room for fewer characters than the
  // longest lines hold: they are broken, and no text reaches the picture's sides.
  const Frames frames = play(30, {20}, [](int frame) {
    if (frame != 1) return;
    mirage::platformOptions().script.drawableWidth = 320;
    mirage::platformOptions().script.drawableHeight = 240;
  });
  ASSERT_EQ(frames.size(), 1u);
  const std::vector<uint8_t>& p = frames.at(20);
  constexpr int kWidth = 320, kHeight = 240;
  ASSERT_EQ(p.size(), static_cast<size_t>(kWidth) * kHeight * 4);
  int text = 0, title = 0, atTheSides = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* c = &p[(static_cast<size_t>(y) * kWidth + x) * 4];
      const bool isText = c[0] == 235 && c[1] == 235 && c[2] == 235;
      if (isText) ++text;
      if (c[0] == 255 && c[1] == 210 && c[2] == 60) ++title;
      if (isText && (x < 8 || x >= kWidth - 8)) ++atTheSides;
    }
  EXPECT_GT(text, 300) << "the card's text";
  EXPECT_GT(title, 10) << "the card's title";
  EXPECT_EQ(atTheSides, 0) << "text cut off at the picture's sides";
}

TEST(HudCapture, HelpCardFadesAfterTenSecondsAndComesBackOnH) {
  const Frames p = play(720, {599, 640, 700}, [](int frame) {
    mirage::scriptSetKey(KeyH, frame == 690);
  });
  EXPECT_GT(ofColour(p.at(599), kMiddle, 235, 235, 235), 500);
  EXPECT_EQ(ofColour(p.at(640), kMiddle, 235, 235, 235), 0);
  EXPECT_GT(ofColour(p.at(700), kMiddle, 235, 235, 235), 500);
}

TEST(HudCapture, F3ShowsTheRateLineAndTakesItAway) {
  const Frames p = play(40, {5, 20, 35}, [](int frame) {
    mirage::scriptSetKey(KeyF3, frame == 10 || frame == 30);
  });
  EXPECT_EQ(ofColour(p.at(5), kCorner, 255, 255, 160), 0);
  EXPECT_GT(ofColour(p.at(20), kCorner, 255, 255, 160), 50);
  EXPECT_EQ(ofColour(p.at(35), kCorner, 255, 255, 160), 0);
}

}  // namespace

namespace {

bool isMarker(const uint8_t* p) {
  return p[0] > 150 && p[2] > 120 && p[1] < 110 && p[0] - p[1] > 90 && p[2] - p[1] > 70;
}

struct Found {
  int count = 0;
  int left = 640, top = 480, right = -1, bottom = -1;
};

Found markerPixels(const std::vector<uint8_t>& p) {
  Found f;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (isMarker(&p[(static_cast<size_t>(y) * 640 + x) * 4])) {
        ++f.count;
        f.left = std::min(f.left, x), f.right = std::max(f.right, x);
        f.top = std::min(f.top, y), f.bottom = std::max(f.bottom, y);
      }
  return f;
}

TEST(HudCapture, TheMarkerIsUnderThePlayerAndNowhereElse) {
  // The card put away, the player standing at the start, the camera behind it; then turned.
  auto input = [](int frame) {
    if (frame == 1) gHelpCard.fadeFrames = HelpCardFadeFrames;
    mirage::scriptSetKey(KeyLeftShift, frame > 30 && frame <= 50);
    mirage::scriptSetKey(KeyLeft, frame > 30 && frame <= 50);
  };
  const Frames on = play(60, {20, 60}, input);
  gGameOptions.marker = false;
  const Frames off = play(60, {20, 60}, input);
  gGameOptions.marker = true;
  for (int frame : {20, 60}) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(markerPixels(off.at(frame)).count, 0) << "nothing else has the marker's colour";
    const Found f = markerPixels(on.at(frame));
    EXPECT_GT(f.count, 300);
    // Around the player's feet: the middle of the picture, below its centre.
    EXPECT_GT(f.left, 200);
    EXPECT_LT(f.right, 440);
    EXPECT_GT(f.top, 280);
    EXPECT_LT(f.bottom, 440);
  }
}

// Pixels that differ between the frame as drawn and the same frame without the player's body
// (its shadow and marker stay where they are).
double playerShare(Vec3 eye, Vec3 target) {
  std::vector<uint8_t> with, without;
  int w = 0, h = 0;
  gGame.camEye = eye;
  gGame.camTarget = target;
  // As the frame loop does: the back buffer and its depth cleared first.
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  DrawFrame();
  EXPECT_TRUE(mirage::gfxReadTarget(&with, &w, &h));
  const int32_t model = gGame.player.model;
  gGame.player.model = -1;  // a handle that draws nothing
  clearTarget(nullptr);
  DrawFrame();
  EXPECT_TRUE(mirage::gfxReadTarget(&without, &w, &h));
  gGame.player.model = model;
  return static_cast<double>(differing(with, without, Box{0, 0, 640, 480})) / (640.0 * 480.0);
}

TEST(HudCapture, TheCameraInsideThePlayerSeesThroughIt) {
  double far = 0, near = 0, inside = 0;
  const std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(assets_test::assetPath("").c_str()), 0);
  mirage::ScriptHooks hooks;
  hooks.beforePump = [](int frame) {
    if (frame == 1) gHelpCard.fadeFrames = HelpCardFadeFrames;
    if (frame > 3) mirage::scriptRequestQuit();
  };
  hooks.afterPresent = [&](int frame) {
    if (frame != 3) return;
    const Vec3 feet = gGame.player.pos;
    const Vec3 target = VecAdd(feet, Vec3{0, 400, 0});
    far = playerShare(VecAdd(feet, Vec3{0, 500, -1600}), target);
    near = playerShare(VecAdd(feet, Vec3{0, 500, -400}), target);
    inside = playerShare(VecAdd(feet, Vec3{0, 500, -160}), target);
  };
  mirage::scriptDeviceEnable(hooks);
  EXPECT_EQ(GameMain(), 0);
  mirage::platformOptions() = {};
  ASSERT_EQ(chdir(before.c_str()), 0);
  // From the orbit's distance the player covers some of the picture; from 400 away, faded, it
  // still shows; from 160 its body would fill the view, and nothing of it is drawn.
  EXPECT_GT(far, 0.01);
  EXPECT_GT(near, 0.01);
  EXPECT_LT(inside, 0.001);
  std::printf("share of the picture the player changes: %.4f at 1600, %.4f at 400, %.4f at 160\n",
              far, near, inside);
}

}  // namespace
