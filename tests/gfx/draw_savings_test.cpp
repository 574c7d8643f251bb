// The renderer's savings (a vertex shader without skinning for the stage, a pixel shader
// without the highlight for matte materials, only the sampled texture units bound, one bone
// palette per model draw) leave the game's frame exactly as it was, and save what they claim:
// drawn with the generated assets, with and without them.
#include <gtest/gtest.h>

#include <string>

#include "game/actor/actor.h"
#include "game/control/wanderers.h"
#include "game/draw/frame.h"
#include "game/game.h"
#include "gfx_support.h"
#include "platform/platform_tools.h"

namespace gfxtest {
namespace {

void setSavings(bool on) {
  mirage::drawSavings() = mirage::DrawSavings{on, on, on, on};
  // The whole camouflage picture drawn, so that all of it is compared.
  mirage::drawSavings().modelsWithinArea = false;
}

mirage::DrawCounts countsSince(const mirage::DrawCounts& from) {
  const mirage::DrawCounts& to = mirage::drawCounts();
  mirage::DrawCounts d;
  d.draws = to.draws - from.draws;
  d.textureBinds = to.textureBinds - from.textureBinds;
  d.palettes = to.palettes - from.palettes;
  return d;
}

class DrawSavings : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    loadGameAssets();
    if (HasFatalFailure()) return;
    // The five characters in a group in front of the camera, mid-run, on the open floor.
    const Vec3 spots[1 + WandererCount] = {
        {0, 0, 0}, {-250, 0, 150}, {250, 0, 150}, {-150, 0, 400}, {150, 0, 400}};
    Actor* actors[1 + WandererCount] = {&gGame.player};
    for (int i = 0; i < WandererCount; ++i) actors[1 + i] = &gGame.wanderers[i].actor;
    for (int i = 0; i <= WandererCount; ++i) {
      ActorInit(actors[i], spots[i]);
      ActorPlayAnim(actors[i], ActorAnim::Run);
      for (int step = 0; step < 7 * (i + 1); ++step) ActorAnimStep(actors[i]);
      setModelPosition(actors[i]->model, spots[i]);
    }
    gGame.camTarget = Vec3{0, 300, 0};
    gGame.camEye = Vec3{400, 700, -1300};
  }
  FramePictures drawFrame() { return drawGameFrame(); }
};

TEST_F(DrawSavings, TheFramesPicturesAreTheSameByteForByte) {
  setSavings(false);
  const FramePictures before = drawFrame();
  setSavings(true);
  const FramePictures after = drawFrame();
  ASSERT_EQ(after.screen.rgba.size(), before.screen.rgba.size());
  ASSERT_EQ(after.camo.rgba.size(), before.camo.rgba.size());
  EXPECT_TRUE(after.screen.rgba == before.screen.rgba);
  EXPECT_TRUE(after.camo.rgba == before.camo.rgba);
  // Both pictures hold the drawn frame (stage, characters, shadows), not a cleared target:
  // the floor fills the lower half, and the characters stand in the middle.
  auto lit = [](Rgba c) { return c.r + c.g + c.b > 30; };
  EXPECT_GT(findSpot(after.screen, lit).count, 640 * 480 / 2);
  EXPECT_GT(findSpot(after.camo, lit).count, 512 * 512 / 2);
}

TEST_F(DrawSavings, EachDrawBindsTheUnitsItSamplesAndEachModelSendsItsPaletteOnce) {
  const mirage::ModelInstance* character = mirage::modelFromHandle(gGame.actorModel);
  ASSERT_TRUE(character && character->data);
  int skinnedMeshes = 0;
  for (const mirage::Mesh& mesh : character->data->meshes) skinnedMeshes += mesh.skinned();
  ASSERT_GT(skinnedMeshes, 0);

  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "with the savings" : "without them");
    setSavings(on);
    // Drawn nearest first, the stage's pieces of one part follow each other with one bind.
    mirage::drawSavings().nearestFirst = false;
    drawFrame();  // uploads made on first use stay out of the counts
    const mirage::DrawCounts atStart = mirage::drawCounts();
    setDrawTarget(DrawTargetBackBuffer);
    clearTarget(nullptr);
    DrawCamoPicture();
    DrawStageOnScreen();
    const mirage::DrawCounts beforeCharacters = mirage::drawCounts();
    DrawCharacters();
    const mirage::DrawCounts characters = countsSince(beforeCharacters);
    DrawShadows();
    const mirage::DrawCounts frame = countsSince(atStart);
    // Every program of this frame samples texture unit 0 alone: the platform's model and
    // triangle shaders, and the camouflage pixel shader.
    if (on) {
      EXPECT_EQ(frame.textureBinds, frame.draws);
      EXPECT_EQ(characters.palettes, static_cast<uint64_t>((1 + WandererCount) * skinnedMeshes));
    } else {
      EXPECT_GT(frame.textureBinds, frame.draws);
      EXPECT_EQ(characters.palettes, characters.draws);
    }
    EXPECT_GT(characters.draws, static_cast<uint64_t>((1 + WandererCount) * skinnedMeshes));
  }
}

}  // namespace
}  // namespace gfxtest
