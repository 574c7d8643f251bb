// DrawFrame: the camouflage picture lines up with the screen, holds only the stage, and the
// characters drawn through a pass-through shader pair show the stage behind them.
#include "game/draw/frame.h"

#include <cmath>

#include "game/control/wanderers.h"
#include "game/game.h"
#include "gfx_support.h"
#include "platform/gfx/draw_stats.h"
#include "platform/gfx/gfx.h"

namespace gfxtest {
namespace {

constexpr double kXs = 1.7320508 * 0.75, kYs = 1.7320508;
constexpr float kEyeDistance = 1000;  // eye (0, 0, -1000), target the origin

const float kRed[4] = {1, 0, 0, 1};
const float kGreen[4] = {0, 1, 0, 1};
const float kWhite[4] = {1, 1, 1, 1};

// Pixel rectangle of a camera-facing quad on the 640 x 480 back buffer.
struct PixelRect {
  int left, top, right, bottom;
};
PixelRect onScreen(Vec3 c, float half) {
  const double d = kEyeDistance + c.z;
  auto px = [d](double x) { return static_cast<int>(320 + 320 * kXs * x / d); };
  auto py = [d](double y) { return static_cast<int>(240 - 240 * kYs * y / d); };
  return PixelRect{px(c.x - half), py(c.y + half), px(c.x + half), py(c.y - half)};
}

class Frame : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // These frames have no characters, so none reads the camouflage picture; the tests look
    // at all of it.
    mirage::drawSavings().modelsWithinArea = false;
    gGame.camoScreen = createScreen(512, 512, 0);
    ASSERT_GT(gGame.camoScreen, 0);
    gGame.camoVertexShader = gGame.camoPixelShader = -1;
    gGame.shadowImage = -1;
    gGame.stageModel = -1;
    gGame.camEye = Vec3{0, 0, -kEyeDistance};
    gGame.camTarget = Vec3{0, 0, 0};
    gGame.player = Actor{};
    gGame.player.model = -1;
    gGame.player.pos = Vec3{0, -200, 0};
    for (Wanderer& w : gGame.wanderers) {
      w = Wanderer{};
      w.actor.model = -1;
      w.actor.pos = Vec3{0, -200, 0};
    }
    // As the frame loop leaves it before DrawFrame.
    setDrawTarget(DrawTargetBackBuffer);
    clearTarget(nullptr);
  }
  // The stage: a red marker at the centre of the screen and a green one near its left edge.
  void loadMarkerStage() {
    XModel stage;
    stage.quads.push_back(facingQuad(Vec3{0, 0, 500}, 20, kRed));
    stage.quads.push_back(
        facingQuad(Vec3{static_cast<float>(-0.9 * 1500 / kXs), 0, 500}, 20, kGreen));
    gGame.stageModel = loadXModel("markers.x", stage);
  }
  Picture camoPicture() {
    setDrawTarget(gGame.camoScreen);
    Picture p = readTarget();
    setDrawTarget(DrawTargetBackBuffer);
    return p;
  }
  // Draws the marker stage's frame at `scale` times the game's size: both markers land at the
  // same place in the camouflage picture as on screen (within a pixel at that scale) and at
  // their place on screen. Returns the screen.
  Picture expectMarkersLineUp(int scale) {
    loadMarkerStage();
    DrawFrame();
    const Picture screen = readTarget();
    const Picture camo = camoPicture();
    EXPECT_EQ(screen.width, 640 * scale);
    EXPECT_EQ(screen.height, 480 * scale);
    EXPECT_EQ(camo.width, 512 * scale);
    EXPECT_EQ(camo.height, 512 * scale);
    auto red = [](Rgba c) { return c.r > 100 && c.g < 60; };
    auto green = [](Rgba c) { return c.g > 100 && c.r < 60; };
    for (auto pass : {+red, +green}) {
      const Spot s = findSpot(screen, pass), c = findSpot(camo, pass);
      EXPECT_GT(s.count, 0);
      EXPECT_GT(c.count, 0);
      EXPECT_NEAR(c.x, s.x, 1.0 / (512 * scale));
      EXPECT_NEAR(c.y, s.y, 1.0 / (480 * scale));
    }
    EXPECT_NEAR(findSpot(screen, red).x, 0.5, 1.0 / 640);
    EXPECT_NEAR(findSpot(screen, green).x, 0.05, 1.0 / 640);
    return screen;
  }
};

TEST_F(Frame, CamoPictureAndScreenAgreePointForPoint) {
  expectMarkersLineUp(1);

  // Afterwards the back buffer is selected with aspect factor 1: normalised device x -0.5 is a
  // quarter across.
  setCamera(gGame.camEye, gGame.camTarget);
  setLighting(0);
  TexVertex v[6];
  squareAt(v, Vec3{static_cast<float>(-0.5 * kEyeDistance / kXs), 200, 0}, 8,
           packColor(0, 0, 255, 255));
  ASSERT_EQ(drawTriangles3D(v, 2, solidImage(255, 255, 255, 255), 0), 0);
  const Spot blue = findSpot(readTarget(), [](Rgba c) { return c.b > 200 && c.r < 60; });
  ASSERT_GT(blue.count, 0);
  EXPECT_NEAR(blue.x, 0.25, 1.0 / 640);
}

// Drawn at 2 and 3 times the size (a larger window), every target grows alike: the
// camouflage picture still lines up with the screen to the pixel, and the markers sit where
// they sit at 640 x 480.
class FrameAtScale : public Frame, public ::testing::WithParamInterface<int> {};

TEST_P(FrameAtScale, CamoPictureAndScreenAgreePointForPoint) {
  ASSERT_TRUE(mirage::gfxSetDrawSize(640 * GetParam(), 480 * GetParam()));
  clearTarget(nullptr);  // as every frame starts: the resized buffers hold nothing yet
  expectMarkersLineUp(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameAtScale, ::testing::Values(2, 3));

TEST_F(Frame, WithoutTheCamoScreenTheStageIsDrawnTwiceOnScreen) {
  // The camouflage pass falls through to the back buffer with aspect factor 0.75, so the left
  // marker lands once at 0.75 x 0.75 of its place and once, from the normal pass, where it
  // belongs; the centre marker stays at the centre.
  loadMarkerStage();
  gGame.camoScreen = -1;
  // Drawn whole even though no character reads it: it is not the camouflage screen.
  mirage::drawSavings().modelsWithinArea = true;
  DrawFrame();
  const Picture screen = readTarget();
  auto greenIn = [&](double from, double to) {
    Picture part = screen;
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x)
        if (x < from * part.width || x >= to * part.width)
          part.rgba[(y * part.width + x) * 4 + 1] = 0;
    return findSpot(part, [](Rgba c) { return c.g > 100 && c.r < 60; });
  };
  const Spot normal = greenIn(0, 0.1), squeezed = greenIn(0.1, 0.3);
  ASSERT_GT(normal.count, 0);
  ASSERT_GT(squeezed.count, 0);
  EXPECT_NEAR(normal.x, 0.05, 1.0 / 640);
  EXPECT_NEAR(squeezed.x, 0.5 - 0.45 * 0.75, 1.0 / 640);  // normalised device x -0.9 x 0.75
  EXPECT_NEAR(findSpot(screen, [](Rgba c) { return c.r > 100 && c.g < 60; }).x, 0.5, 1.0 / 640);
}

class Camouflage : public Frame {
 protected:
  void SetUp() override {
    Frame::SetUp();
    // Eight colour bands across a backdrop and a floor, all stage.
    std::vector<uint8_t> bands;
    const uint8_t colours[8][3] = {{200, 40, 40},  {40, 200, 40},  {40, 40, 200}, {200, 200, 40},
                                   {40, 200, 200}, {200, 40, 200}, {120, 80, 30}, {30, 80, 120}};
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint8_t* c = colours[x / 8];
        bands.insert(bands.end(), {c[0], c[1], c[2], 255});
      }
    writePng("bands.png", 64, 4, bands);
    XModel stage;
    XQuad backdrop = facingQuad(Vec3{0, 0, 500}, 1400, kWhite);
    backdrop.texture = "bands.png";
    stage.quads.push_back(backdrop);
    stage.quads.push_back(floorQuad(Vec3{0, -200, 0}, 800, kWhite));
    gGame.stageModel = loadXModel("stage.x", stage);
    setupCollision(gGame.stageModel, -1, 4, 2, 4);
    // A black blob, so that a shadow shows wherever it is drawn.
    std::vector<uint8_t> blob(16 * 16 * 4, 0);
    for (int i = 0; i < 16 * 16; ++i) blob[i * 4 + 3] = 255;
    gGame.shadowImage = loadImage(writePng("blob.png", 16, 16, blob).c_str(), 0);

    // The player in front, a wanderer partly behind it: red and green, unlike the stage.
    XModel front, back;
    front.quads.push_back(facingQuad(playerCentre, 150, kRed));
    back.quads.push_back(facingQuad(wandererCentre, 150, kGreen));
    gGame.player.model = loadXModel("front.x", front);
    gGame.wanderers[0].actor.model = loadXModel("back.x", back);
    gGame.player.pos = Vec3{0, -200, 0};
    gGame.wanderers[0].actor.pos = Vec3{150, -200, 100};
  }
  // The stage alone on the back buffer, from the frame's camera.
  Picture stageAlone() {
    setDrawTarget(DrawTargetBackBuffer);
    clearTarget(nullptr);
    setCamera(gGame.camEye, gGame.camTarget);
    drawModel(gGame.stageModel);
    return readTarget();
  }
  // Mean difference per channel and the share of pixels off by more than 24, over the
  // characters' rectangles.
  struct Difference {
    double mean = 0, outliers = 0;
  };
  Difference differenceOverCharacters(const Picture& a, const Picture& b) {
    Difference d;
    int n = 0;
    for (const PixelRect r : {onScreen(playerCentre, 150), onScreen(wandererCentre, 150)})
      for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x) {
          const Rgba p = a.at(x, y), q = b.at(x, y);
          const int e = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
          d.mean += e / 3.0;
          d.outliers += e > 24 ? 1 : 0;
          ++n;
        }
    d.mean /= n;
    d.outliers /= n;
    return d;
  }
  const Vec3 playerCentre{0, -50, 0};
  const Vec3 wandererCentre{150, -50, 100};
};

TEST_F(Camouflage, CharactersShowTheStageBehindThem) {
  // The camouflage pair reduced to its contract: the stage behind each pixel, unchanged.
  gGame.camoVertexShader = loadVertexShader(writeFile("pass.vso", skinnedVertexShader()).c_str());
  gGame.camoPixelShader = loadPixelShader(writeFile("pass.pso", kScreenPassPixelShader).c_str());
  ASSERT_GT(gGame.camoVertexShader, 0) << logText();
  ASSERT_GT(gGame.camoPixelShader, 0) << logText();
  DrawFrame();
  const Picture frame = readTarget();
  const Difference d = differenceOverCharacters(frame, stageAlone());
  EXPECT_LT(d.mean, 4.0);
  EXPECT_LT(d.outliers, 0.05);
}

TEST_F(Camouflage, WithoutTheShadersTheCharactersShowInstead) {
  DrawFrame();  // both shaders failed to load: the platform's own, slot 0 still bound
  const Picture frame = readTarget();
  EXPECT_GT(differenceOverCharacters(frame, stageAlone()).mean, 40.0);
  const Rgba middle = frame.at(320, onScreen(playerCentre, 150).top + 20);
  EXPECT_GT(middle.r, 150);
  EXPECT_LT(middle.g + middle.b, 60);
}

TEST_F(Camouflage, CamoPictureHoldsOnlyTheStage) {
  // With the platform's own shaders the characters show on screen, and so do the shadows on
  // the floor in front of them; the camouflage picture still holds the stage alone.
  DrawFrame();
  const Picture frame = readTarget();
  const Picture camo = camoPicture();
  const Picture stageOnScreen = stageAlone();
  const Rgba playerTop = frame.at(320, onScreen(playerCentre, 150).top + 10);
  EXPECT_GT(playerTop.r, 150);
  EXPECT_LT(playerTop.g + playerTop.b, 60);
  // The floor 120 in front of the player's feet, under its shadow.
  const int floorRow = static_cast<int>(240 + 240 * kYs * 200 / (kEyeDistance - 120));
  EXPECT_LT(frame.at(320, floorRow).r, stageOnScreen.at(320, floorRow).r - 60);

  // The same stage drawn alone into a screen with the frame's view.
  const int reference = createScreen(512, 512, 0);
  setDrawTarget(reference);
  clearTarget(nullptr);
  setCamera(gGame.camEye, gGame.camTarget);
  setCameraAspect(CamoAspect);
  drawModel(gGame.stageModel);
  const Picture alone = readTarget();
  setDrawTarget(DrawTargetBackBuffer);
  int differing = 0;
  for (size_t i = 0; i < camo.rgba.size(); ++i)
    differing += std::abs(camo.rgba[i] - alone.rgba[i]) > 1 ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace gfxtest
