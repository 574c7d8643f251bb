// drawModel: depth, culling, lighting, highlights, glowing materials, frames, skinning past one bone palette,
// transparency order, texture wrapping, bad handles.
#include <algorithm>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "platform/gfx/draw_stats.h"

namespace gfxtest {
namespace {

const float kRed[4] = {1, 0, 0, 1};
const float kGreen[4] = {0, 1, 0, 1};
const float kBlue[4] = {0, 0, 1, 1};
const float kWhite[4] = {1, 1, 1, 1};

class Models : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    frontViewUnlit();
  }
  int quadModel(const char* name, float z, const float rgba[4], float half = 200) {
    XModel m;
    m.quads.push_back(facingQuad(Vec3{0, 0, z}, half, rgba));
    return loadXModel(name, m);
  }
  Rgba centre() { return readTarget().at(320, 240); }
};

TEST_F(Models, DepthTestLessOrEqualAndDepthWrite) {
  const int nearRed = quadModel("near.x", -200, kRed);
  const int farGreen = quadModel("far.x", 200, kGreen);
  const int sameBlue = quadModel("same.x", -200, kBlue);
  struct Case {
    const char* what;
    int first, second;
    Rgba want;
  };
  const Case cases[] = {
      {"near then far", nearRed, farGreen, {255, 0, 0, 255}},
      {"far then near", farGreen, nearRed, {255, 0, 0, 255}},
      {"equal depth passes", nearRed, sameBlue, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearTarget(nullptr);
    ASSERT_EQ(drawModel(c.first), 0);
    ASSERT_EQ(drawModel(c.second), 0);
    const Rgba px = centre();
    EXPECT_EQ(px.r, c.want.r);
    EXPECT_EQ(px.g, c.want.g);
    EXPECT_EQ(px.b, c.want.b);
  }
  // clearTarget resets depth to 1.0: what was near no longer hides anything.
  clearTarget(nullptr);
  drawModel(farGreen);
  EXPECT_EQ(centre().g, 255);
}

TEST_F(Models, AFadedModelBlendsOverWhatIsBehindAndHidesNothing) {
  const int nearRed = quadModel("near.x", -200, kRed);
  const int farGreen = quadModel("far.x", 200, kGreen);
  struct Case {
    float opacity;
    Rgba want;  // red faded over green, then green drawn behind it
  };
  const Case cases[] = {{1, {255, 0, 0, 255}},
                        {0.25f, {64, 191, 0, 255}},
                        {0, {0, 255, 0, 255}},
                        {-3, {0, 255, 0, 255}},
                        {7, {255, 0, 0, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    clearTarget(nullptr);
    ASSERT_EQ(drawModel(farGreen), 0);
    ASSERT_EQ(setModelOpacity(nearRed, c.opacity), 0);
    ASSERT_EQ(drawModel(nearRed), 0);
    EXPECT_NEAR(centre().r, c.want.r, 2);
    EXPECT_NEAR(centre().g, c.want.g, 2);
    // What is drawn after it behind it shows, unless it was drawn whole.
    ASSERT_EQ(drawModel(farGreen), 0);
    EXPECT_NEAR(centre().g, c.opacity >= 1 ? 0 : 255, 2);
  }
  EXPECT_EQ(setModelOpacity(-1, 0.5f), -1);
}

TEST_F(Models, TrianglesTestAgainstModelDepthOnlyWhenAsked) {
  const int nearRed = quadModel("near.x", -200, kRed);
  const int white = solidImage(255, 255, 255, 255);
  TexVertex v[6];
  squareAt(v, Vec3{0, 0, 200}, 300, packColor(0, 255, 0, 255));
  for (const int depthTest : {1, 0}) {
    SCOPED_TRACE(depthTest);
    clearTarget(nullptr);
    drawModel(nearRed);
    setDepthBuffer(depthTest);
    ASSERT_EQ(drawTriangles3D(v, 2, white, 0), 0);
    EXPECT_EQ(centre().g, depthTest ? 0 : 255);
  }
}

TEST_F(Models, BackFacesAreCulled) {
  XModel m;
  XQuad q = facingQuad(Vec3{0, 0, 0}, 200, kWhite);
  std::swap(q.corner[1], q.corner[3]);  // counter-clockwise on screen: its back faces us
  m.quads.push_back(q);
  ASSERT_EQ(drawModel(loadXModel("back.x", m)), 0);
  EXPECT_EQ(centre().r, 0);
  ASSERT_EQ(drawModel(quadModel("front.x", 0, kWhite)), 0);
  EXPECT_EQ(centre().r, 255);
}

TEST_F(Models, OneDirectionalLightWithAmbient) {
  XModel m;
  m.quads.push_back(floorQuad(Vec3{0, 0, 0}, 400, kWhite));
  const int floor = loadXModel("floor.x", m);
  setCamera(Vec3{0, 1000, -1}, Vec3{0, 0, 0});
  // Facing up, the floor meets the light (1,-1,1)/sqrt 3 at cos = 0.577, plus ambient 0.33.
  setLighting(1);
  drawModel(floor);
  EXPECT_NEAR(centre().r, (0.57735 + 0.33) * 255, 3);
  setLighting(0);
  drawModel(floor);
  EXPECT_EQ(centre().r, 255);
}

// A material with a specular colour shows a highlight; one with a power but a black specular
// colour is drawn by the shader without it, and looks exactly as it did with the highlight
// computed (and thrown away).
TEST_F(Models, HighlightOnlyWhereTheMaterialHasOne) {
  const float grey[4] = {0.2f, 0.2f, 0.2f, 1};
  XModel m;
  XQuad shiny = facingQuad(Vec3{-250, 0, 0}, 200, grey);
  shiny.power = 8;
  shiny.specular[0] = shiny.specular[1] = shiny.specular[2] = 1;
  XQuad matte = facingQuad(Vec3{250, 0, 0}, 200, grey);
  matte.power = 8;
  m.quads = {shiny, matte};
  const int model = loadXModel("shiny_and_matte.x", m);
  setLighting(1);
  Rgba seen[2][2];  // [saving on/off][shiny, matte]
  for (const bool saving : {true, false}) {
    mirage::drawSavings().matteWithoutHighlight = saving;
    clearTarget(nullptr);
    ASSERT_EQ(drawModel(model), 0);
    const Picture p = readTarget();
    seen[saving ? 0 : 1][0] = p.at(216, 240);
    seen[saving ? 0 : 1][1] = p.at(424, 240);
  }
  // The half vector meets the quads' normal at 0.888: pow(0.888, 8) = 0.39 of white added.
  EXPECT_GT(seen[0][0].r, seen[0][1].r + 80);
  for (int q = 0; q < 2; ++q) {
    SCOPED_TRACE(q == 0 ? "shiny" : "matte");
    EXPECT_EQ(seen[0][q].r, seen[1][q].r);
    EXPECT_EQ(seen[0][q].g, seen[1][q].g);
    EXPECT_EQ(seen[0][q].b, seen[1][q].b);
  }
}

// A material with no diffuse colour whose own light (emissive) reaches 1 in every channel is
// lit to exactly 1 wherever the light falls, so it is drawn by the shader that samples its
// texture alone: the same bytes as the full light's. Anything short of that keeps the full
// shader.
TEST_F(Models, OnlyMaterialsLitToWhiteWhateverTheLightGlow) {
  std::vector<uint8_t> texels;
  for (int i = 0; i < 16; ++i)
    texels.insert(texels.end(), {static_cast<uint8_t>(17 * i), static_cast<uint8_t>(200 - 9 * i),
                                 static_cast<uint8_t>((61 * i) % 256), 255});
  writePng("glow.png", 4, 4, texels);
  struct Case {
    const char* name;
    float diffuse, emissive[3];
    float vertexColor[4];
    bool lighting, glows;
  };
  const Case cases[] = {
      {"sky", 0, {1, 1, 1}, {1, 1, 1, 1}, true, true},
      {"brighter than white", 0, {1.5f, 1, 2}, {1, 1, 1, 1}, true, true},
      {"vertex colours", 0, {1, 1, 1}, {0.3f, 0.6f, 0.9f, 0.5f}, true, true},
      {"one channel short", 0, {1, 0.99f, 1}, {1, 1, 1, 1}, true, false},
      {"darkened by its diffuse colour", -0.5f, {1, 1, 1}, {1, 1, 1, 1}, true, false},
      {"unlit", 0, {1, 1, 1}, {1, 1, 1, 1}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float colour[4] = {c.diffuse, c.diffuse, c.diffuse, 1};
    XModel m;
    XQuad q = facingQuad(Vec3{0, 0, 0}, 200, colour);
    q.texture = "glow.png";
    std::copy(c.emissive, c.emissive + 3, q.emissive);
    std::copy(c.vertexColor, c.vertexColor + 4, q.vertexColor);
    m.quads.push_back(q);
    const int model = loadXModel("glow" + std::to_string(&c - cases) + ".x", m);
    setLighting(c.lighting ? 1 : 0);
    Picture seen[2];
    uint64_t glowing[2];
    for (const bool saving : {true, false}) {
      mirage::drawSavings().glowingWithoutLight = saving;
      clearTarget(nullptr);
      const uint64_t before = mirage::drawCounts().glowingParts;
      ASSERT_EQ(drawModel(model), 0);
      glowing[saving ? 0 : 1] = mirage::drawCounts().glowingParts - before;
      seen[saving ? 0 : 1] = readTarget();
    }
    EXPECT_EQ(glowing[0], c.glows ? 1u : 0u);
    EXPECT_EQ(glowing[1], 0u);
    EXPECT_TRUE(seen[0].rgba == seen[1].rgba);
    // Lit, the quad shows its texture; unlit, its colour (black), which the texture alone
    // would not have given.
    const int shown = findSpot(seen[0], [](Rgba p) { return p.r + p.g + p.b > 60; }).count;
    if (c.lighting) EXPECT_GT(shown, 10000);
    else EXPECT_EQ(shown, 0);
  }
}

TEST_F(Models, StaticMeshesFollowTheirFrameAndThePlacement) {
  XModel m;
  m.quads.push_back(facingQuad(Vec3{0, 0, 0}, 30, kWhite));
  m.meshFrameOffset = Vec3{200, 0, 0};
  const int model = loadXModel("offset.x", m);
  setModelPosition(model, Vec3{0, 150, 0});
  drawModel(model);
  const Spot s = findSpot(readTarget(), [](Rgba c) { return c.r > 128; });
  ASSERT_GT(s.count, 0);
  const double xs = 1.7320508 * 0.75, ys = 1.7320508;
  EXPECT_NEAR(s.x, 0.5 + 0.5 * xs * 200 / 1000, 1.0 / 640);
  EXPECT_NEAR(s.y, 0.5 - 0.5 * ys * 150 / 1000, 1.0 / 480);
}

TEST_F(Models, SkinnedMeshWithMoreBonesThanOnePaletteDrawsEveryBone) {
  // Sixty quads on a grid, each on its own bone and with its own colour; each bone moves its
  // quad to a different place, so a palette slot mixed up shows as a wrong colour.
  constexpr int kCols = 10, kRows = 6, kCount = kCols * kRows;
  static_assert(kCount > 48);
  auto gridPoint = [](int i) {
    return Vec3{-450.0f + 100.0f * (i % kCols), -250.0f + 100.0f * (i / kCols), 0};
  };
  auto colourOf = [](int i) { return Rgba{40 + i * 3, 250 - i * 3, (i * 37) % 256, 255}; };
  XModel m;
  m.boneEachQuad = true;
  for (int i = 0; i < kCount; ++i) {
    XQuad q = facingQuad(gridPoint(i), 20, kWhite);
    const Rgba c = colourOf(i);
    q.vertexColor[0] = c.r / 255.0f, q.vertexColor[1] = c.g / 255.0f;
    q.vertexColor[2] = c.b / 255.0f;
    m.quads.push_back(q);
  }
  const int model = loadXModel("bones.x", m);
  // Bone i carries its quad to grid point 59 - i, shifted half a cell right.
  for (int i = 0; i < kCount; ++i) {
    const Vec3 to = VecAdd(gridPoint(kCount - 1 - i), Vec3{50, 0, 0});
    ASSERT_EQ(setFrameUserMatrix(model, i + 1, MatTranslation(VecSub(to, gridPoint(i)))), 0);
  }
  ASSERT_EQ(drawModel(model), 0);
  const Picture p = readTarget();
  const double xs = 1.7320508 * 0.75, ys = 1.7320508;
  for (int i = 0; i < kCount; ++i) {
    const Vec3 to = VecAdd(gridPoint(kCount - 1 - i), Vec3{50, 0, 0});
    const int px = static_cast<int>(320 + 320 * xs * to.x / 1000);
    const int py = static_cast<int>(240 - 240 * ys * to.y / 1000);
    const Rgba got = p.at(px, py), want = colourOf(i);
    EXPECT_NEAR(got.r, want.r, 2) << "bone " << i;
    EXPECT_NEAR(got.g, want.g, 2) << "bone " << i;
    EXPECT_NEAR(got.b, want.b, 2) << "bone " << i;
    // Its own grid point is empty now.
    const Vec3 from = gridPoint(i);
    const Rgba left = p.at(static_cast<int>(320 + 320 * xs * from.x / 1000),
                           static_cast<int>(240 - 240 * ys * from.y / 1000));
    EXPECT_EQ(left.r + left.g + left.b, 0) << "bone " << i;
  }
}

TEST_F(Models, SemiTransparentMeshesAfterOpaqueOnes) {
  // The half-transparent blue quad comes first in the file and lies in front of the red one.
  const float halfBlue[4] = {0, 0, 1, 0.5f};
  XModel m;
  m.quads.push_back(facingQuad(Vec3{0, 0, -100}, 200, halfBlue));
  m.quads.push_back(facingQuad(Vec3{0, 0, 100}, 200, kRed));
  drawModel(loadXModel("layers.x", m));
  const Rgba px = centre();
  EXPECT_NEAR(px.r, 128, 2);
  EXPECT_NEAR(px.b, 128, 2);
}

TEST_F(Models, ModelTexturesWrapWhateverTheAddressing) {
  const std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};
  writePng("red_green.png", 2, 1, px);
  XModel m;
  XQuad q = facingQuad(Vec3{0, 0, 0}, 300, kWhite);
  q.texture = "red_green.png";
  q.u0 = 0, q.u1 = 2;
  m.quads.push_back(q);
  const int model = loadXModel("textured.x", m);
  setTexAddressing(TexAddressClamp, -1);
  drawModel(model);
  const Picture p = readTarget();
  const double half = 300 * 1.7320508 * 0.75 / 1000 * 320;
  const bool wantRed[4] = {true, false, true, false};  // u = 0.25, 0.75, 1.25, 1.75
  for (int i = 0; i < 4; ++i) {
    const Rgba got = p.at(static_cast<int>(320 + (i * 0.25 + 0.125 - 0.5) * 2 * half), 240);
    EXPECT_EQ(got.r > 200, wantRed[i]) << "sample " << i;
    EXPECT_EQ(got.g > 200, !wantRed[i]) << "sample " << i;
  }
}

TEST_F(Models, FarTexturesAverageInsteadOfFlickering) {
  // A one-texel black and white checker seen from far away blends to grey.
  std::vector<uint8_t> checker;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t c = (x + y) % 2 ? 255 : 0;
      checker.insert(checker.end(), {c, c, c, 255});
    }
  writePng("checker.png", 64, 64, checker);
  XModel m;
  XQuad q = facingQuad(Vec3{0, 0, 0}, 40, kWhite);  // about 33 pixels for 64 texels
  q.texture = "checker.png";
  m.quads.push_back(q);
  drawModel(loadXModel("checker.x", m));
  const Picture p = readTarget();
  for (int dx = -8; dx <= 8; dx += 4) {
    EXPECT_NEAR(p.at(320 + dx, 240 + dx / 2).r, 128, 24) << dx;
  }
}

TEST_F(Models, BadHandlesDrawNothing) {
  const int screen = createScreen(32, 32, 0);
  const int image = solidImage(255, 255, 255, 255);
  for (int handle : {-1, 0, screen, image, 0x01fff001, 0x7fffffff}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(drawModel(handle), -1);
  }
  const int model = quadModel("gone.x", 0, kWhite);
  deleteModel(model);
  EXPECT_EQ(drawModel(model), -1);
  const Rgba px = centre();
  EXPECT_EQ(px.r + px.g + px.b, 0);
}

}  // namespace
}  // namespace gfxtest
