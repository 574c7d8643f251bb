// Every operation that takes a handle refuses "none" (-1), a stale handle, a handle of another
// kind and plain junk: it answers -1 (or its empty result) and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform_tools.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(MIRAGE_BINARY_DIR) / "assets";

class BadHandles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp with opened_ still false, so TearDown touches neither the library nor
    // the options.
    if (!std::filesystem::exists(kAssets / "DxChara.x")) GTEST_SKIP() << "assets not generated";
    mirage::scriptDeviceEnable();
    ASSERT_EQ(libInit(), 0);
    // Set as soon as the library is open, so TearDown closes it even when a later assertion ends
    // SetUp early.
    opened_ = true;
    model_ = loadModel((kAssets / "DxChara.x").string().c_str());
    image_ = loadImage((kAssets / "Shadow.tga").string().c_str(), 0);
    screen_ = createScreen(64, 64, 0);
    ASSERT_GT(model_, 0);
    ASSERT_GT(image_, 0);
    ASSERT_GT(screen_, 0);
    // A copy made and then deleted gives a handle that was once valid, while model_ itself stays
    // alive for the checks.
    const int gone = duplicateModel(model_);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(deleteModel(gone), 0);
    stale_ = gone;
  }
  void TearDown() override {
    if (!opened_) return;
    libEnd();
    mirage::platformOptions() = {};
  }
  bool opened_ = false;
  int model_ = -1, image_ = -1, screen_ = -1, stale_ = -1;
};

TEST_F(BadHandles, EveryOperationRefusesThemAndTheGoodOnesSurvive) {
  const Vec3 v{1, 2, 3};
  const struct {
    const char* what;
    int handle;
  } models[] = {{"none", -1},      {"zero", 0},         {"stale", stale_},
                {"image", image_}, {"screen", screen_}, {"junk", 0x7FFFFFFF}};
  // The image and screen rows are live handles of the wrong kind, so a check that a handle is
  // merely in use would not be enough to refuse them.
  for (const auto& m : models) {
    SCOPED_TRACE(m.what);
    const int h = m.handle;
    EXPECT_EQ(duplicateModel(h), -1);
    // The bad handle is tried first as the model to attach to, then as the source of the
    // animation.
    EXPECT_EQ(attachAnim(h, 1, model_, 0), -1);
    if (h != -1) {  // -1 takes the animation from the model itself
      EXPECT_EQ(attachAnim(model_, 1, h, 0), -1);
    }
    EXPECT_EQ(detachAnim(h, 0), -1);
    EXPECT_EQ(getAnimTotalTime(h, 0), -1.0f);
    EXPECT_EQ(setAnimTime(h, 0, 1.0f), -1);
    EXPECT_EQ(setAnimBlend(h, 0, 1.0f), -1);
    EXPECT_EQ(getAttachedAnim(h, 0), -1);
    EXPECT_EQ(resetFrameUserMatrix(h, 0), -1);
    EXPECT_EQ(setFrameUserMatrix(h, 0, MatIdentity()), -1);
    EXPECT_EQ(setModelPosition(h, v), -1);
    EXPECT_EQ(setModelRotation(h, v), -1);
    EXPECT_EQ(drawModel(h), -1);
    EXPECT_EQ(setupCollision(h, -1, 4, 4, 4), -1);
    // The radius is huge, so that an empty list points to a refused handle and not to a sphere
    // that missed.
    PolyHitList hits = collideSphere(h, -1, v, 1e6f);
    EXPECT_EQ(hits.count, 0);
    // Even an empty list is freed, before hits is reused for the capsule's result.
    freeHitList(&hits);
    hits = collideCapsule(h, -1, v, {0, 0, 0}, 1e6f);
    EXPECT_EQ(hits.count, 0);
    freeHitList(&hits);
    // Deleting comes last, so the calls above meet the handle in the state its row names.
    EXPECT_EQ(deleteModel(h), -1);
  }
  const struct {
    const char* what;
    int handle;
  } others[] = {{"none", -1}, {"model", model_}, {"stale model", stale_}, {"junk", 0x7FFFFFFF}};
  // Model handles play the wrong kind here. The image and the screen are left out because these
  // calls accept them, as the end of the test shows.
  for (const auto& o : others) {
    SCOPED_TRACE(o.what);
    EXPECT_EQ(deleteImage(o.handle, 0), -1);
    EXPECT_EQ(setDrawTarget(o.handle), -1);
    if (o.handle != -1) {  // -1 selects no shader
      EXPECT_EQ(useVertexShader(o.handle), -1);
      EXPECT_EQ(usePixelShader(o.handle), -1);
    }
    // The "none" row passes junk here in place of -1, so this call is not tested with -1.
    EXPECT_EQ(bindShaderTexture(0, o.handle == -1 ? 0x7FFFFFFF : o.handle), -1);
  }
  // Nothing above released or broke the live objects.
  EXPECT_NE(mirage::modelFromHandle(model_), nullptr);
  EXPECT_NE(mirage::imageFromHandle(image_), nullptr);
  EXPECT_EQ(setDrawTarget(screen_), 0);
  EXPECT_EQ(setDrawTarget(DrawTargetBackBuffer), 0);
  EXPECT_EQ(deleteModel(model_), 0);
  EXPECT_EQ(deleteImage(image_, 0), 0);
}

}  // namespace
