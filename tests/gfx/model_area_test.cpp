// The rectangle a model covers on the target (modelViewArea), and a model drawn only within the
// rectangle the caller uses (setModelDrawArea): the game draws the camouflage picture only
// where the characters read it, and its screen stays the same to the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/actor/actor.h"
#include "game/control/wanderers.h"
#include "game/draw/frame.h"
#include "game/game.h"
#include "gfx_support.h"
#include "platform/gfx/draw_stats.h"

namespace gfxtest {
namespace {

using ModelArea = GfxTest;

// The box of the pixels that are not black (the clear), in pixels from the top left; an empty
// box (right <= left) when there are none.
TargetRect drawnBox(const Picture& p) {
  TargetRect box{p.width, p.height, 0, 0};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Rgba c = p.at(x, y);
      if (c.r == 0 && c.g == 0 && c.b == 0) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

// The character, posed by its animation and placed about the view (wholly inside, across an
// edge, small and far, turned, and at the eye), on the back buffer and on a square screen
// drawn with the camouflage picture's aspect: the rectangle holds every pixel drawn and, the
// model wholly in view, is at most six pixels wider (a fingertip's vertex may cover no pixel centre) than them on each side; with the eye inside the model, the whole
// target.
TEST_F(ModelArea, HoldsEveryPixelTheModelCoversAndLittleMore) {
  loadGameAssets();
  if (HasFatalFailure()) return;
  Actor actor;
  ActorInit(&actor, Vec3{0, 0, 0});
  ActorAnimStep(&actor);
  const int screen = createScreen(256, 256, 0);
  ASSERT_GT(screen, 0);
  struct Case {
    const char* name;
    Vec3 position;
    float turn;
    Vec3 eye, target;
    bool inside;  // wholly in view: the rectangle is tight
    bool whole;
  };
  const Case cases[] = {
      {"in the middle", {0, 0, 0}, 0.0f, {0, 400, -900}, {0, 300, 0}, true, false},
      {"across the left edge", {-620, 0, 0}, 0.5f, {0, 400, -900}, {0, 300, 0}, false, false},
      {"across the top edge", {0, 0, 0}, 2.0f, {0, 100, -500}, {0, -200, 0}, false, false},
      {"far and small", {300, 0, 6000}, 4.0f, {0, 400, -900}, {0, 300, 0}, true, false},
      {"from above", {100, 0, 100}, 1.0f, {0, 1500, -200}, {0, 0, 0}, true, false},
      {"the eye inside it", {0, 0, 0}, 0.0f, {0, 300, 0}, {0, 300, 500}, false, true},
  };
  for (const Case& c : cases) {
    for (const bool square : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (square ? ", on the square screen" : ", on the back buffer"));
      setModelPosition(actor.model, c.position);
      setModelRotation(actor.model, Vec3{0, c.turn, 0});
      setDrawTarget(square ? screen : DrawTargetBackBuffer);
      clearTarget(nullptr);
      setCamera(c.eye, c.target);
      if (square) setCameraAspect(CamoAspect);
      TargetRect area{};
      const int said = modelViewArea(actor.model, &area);
      ASSERT_GE(said, 0);
      drawModel(actor.model);
      const Picture drawn = readTarget();
      const TargetRect box = drawnBox(drawn);
      if (c.whole) {
        EXPECT_EQ(said, 1);
        EXPECT_EQ(area.left, 0);
        EXPECT_EQ(area.top, 0);
        EXPECT_EQ(area.right, drawn.width);
        EXPECT_EQ(area.bottom, drawn.height);
        continue;
      }
      EXPECT_EQ(said, 0);
      ASSERT_GT(box.right, box.left);
      EXPECT_LE(area.left, box.left);
      EXPECT_LE(area.top, box.top);
      EXPECT_GE(area.right, box.right);
      EXPECT_GE(area.bottom, box.bottom);
      // Across an edge the vertices out of view widen the box: it holds, but is not tight.
      if (!c.inside) {
        EXPECT_TRUE(area.left == 0 || area.top == 0 || area.right == drawn.width || area.bottom == drawn.height);
        continue;
      }
      EXPECT_GE(area.left, box.left - 6);
      EXPECT_GE(area.top, box.top - 6);
      EXPECT_LE(area.right, box.right + 6);
      EXPECT_LE(area.bottom, box.bottom + 6);
    }
  }
  EXPECT_EQ(modelViewArea(-1, nullptr), -1);
}

// A model drawn with an area set leaves the target outside it (beyond the pixels next to it)
// as it was and draws the inside as without one; the next setDrawTarget forgets the area.
TEST_F(ModelArea, DrawsInsideTheAreaAsWithoutItAndNothingOutside) {
  const float red[4] = {1, 0, 0, 1};
  XModel m;
  m.quads.push_back(facingQuad(Vec3{0, 0, 0}, 1000, red));  // over the whole view
  const int model = loadXModel("wide_square.x", m);
  ASSERT_GT(model, 0);
  auto draw = [&](const TargetRect* area) {
    frontViewUnlit();
    setModelDrawArea(area);
    drawModel(model);
    return readTarget();
  };
  const Picture whole = draw(nullptr);
  const TargetRect area{100, 50, 300, 400};
  const uint64_t before = mirage::drawCounts().modelDrawsWithinArea;
  const Picture part = draw(&area);
  EXPECT_EQ(mirage::drawCounts().modelDrawsWithinArea - before, 1u);
  int inside = 0, outsideDrawn = 0, different = 0;
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x) {
      const bool in = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      const Rgba a = whole.at(x, y), b = part.at(x, y);
      if (in) {
        inside += b.r > 200;
        different += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
      } else {
        // The rasteriser's scissor lets a multisampled edge reach into the next pixel's samples.
        const bool next = x >= area.left - 1 && x <= area.right && y >= area.top - 1 && y <= area.bottom;
        outsideDrawn += !next && b.r != 0;
      }
    }
  EXPECT_EQ(inside, (area.right - area.left) * (area.bottom - area.top));
  EXPECT_EQ(different, 0);
  EXPECT_EQ(outsideDrawn, 0);
  // Forgotten with the target.
  setModelDrawArea(&area);
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  setLighting(0);
  setCamera(Vec3{0, 0, -1000}, Vec3{0, 0, 0});
  drawModel(model);
  const Picture after = readTarget();
  EXPECT_TRUE(after.rgba == whole.rgba);
}

// The game's frame from eyes all over the yard, some close to the characters and some with
// them out of view: the screen is the same to the byte with the camouflage picture drawn only
// where the characters read it as with all of it drawn, and in most views less was drawn.
TEST_F(ModelArea, TheGamesScreenIsTheSameWithTheCamoPictureDrawnWhereRead) {
  loadGameAssets();
  if (HasFatalFailure()) return;
  Actor* actors[1 + WandererCount] = {&gGame.player};
  for (int i = 0; i < WandererCount; ++i) actors[1 + i] = &gGame.wanderers[i].actor;
  auto drawFrame = [](bool withinArea) {
    mirage::drawSavings().modelsWithinArea = withinArea;
    return drawGameFrame();
  };
  FixedSequence numbers{2024};
  constexpr int kViews = 40;
  int narrower = 0;
  for (int view = 0; view < kViews; ++view) {
    const Vec3 feet{numbers.next(-7800, 7800), 0, numbers.next(-7800, 7800)};
    for (int i = 0; i <= WandererCount; ++i) {
      const Vec3 spot = groupSpot(feet, i);
      ActorInit(actors[i], spot);
      setModelPosition(actors[i]->model, spot);
      setModelRotation(actors[i]->model, Vec3{0, numbers.next(0, 6.2831853f), 0});
      ActorAnimStep(actors[i]);
    }
    // Near eyes put the characters across the picture's edges and around the eye.
    const float yaw = numbers.next(0, 6.2831853f), pitch = numbers.next(-0.3f, 0.97f),
                reach = numbers.next(150, 1600);
    gGame.camTarget = Vec3{feet.x, numbers.next(100, 1200), feet.z};
    gGame.camEye = orbitEye(gGame.camTarget, yaw, pitch, reach);
    SCOPED_TRACE("view " + std::to_string(view));
    const FramePictures all = drawFrame(false);
    const FramePictures read = drawFrame(true);
    ASSERT_EQ(all.screen.rgba.size(), read.screen.rgba.size());
    EXPECT_TRUE(all.screen.rgba == read.screen.rgba);
    narrower += all.camo.rgba != read.camo.rgba;
  }
  EXPECT_GT(narrower, kViews / 2);
}

}  // namespace
}  // namespace gfxtest
