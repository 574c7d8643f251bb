// The blob shadow image: 32-bit, black, a round soft blob, a transparent border (the shadow
// pass clamps, so the border texels cover everything outside the blob's square).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "asset_support.h"
#include "platform/platform_tools.h"

namespace {

TEST(Shadow, IsA32BitSoftRoundBlobWithATransparentBorder) {
  const std::string path = assets_test::assetPath("Shadow.tga");
  std::ifstream file(path, std::ios::binary);
  char header[18] = {};
  ASSERT_TRUE(file.read(header, sizeof header));
  EXPECT_EQ(header[2], 2) << "uncompressed true colour";
  EXPECT_EQ(header[16], 32) << "bits per pixel";
  EXPECT_EQ(header[17] & 0x0f, 8) << "alpha bits";

  std::string error;
  auto image = mirage::decodeImageFile(path, &error);
  ASSERT_TRUE(image) << error;
  const int w = image->width, h = image->height;
  ASSERT_GE(w, 16);
  ASSERT_EQ(w, h);
  auto alpha = [&](int x, int y) { return image->rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
  for (int i = 0; i < w; ++i) {
    EXPECT_EQ(alpha(i, 0), 0);
    EXPECT_EQ(alpha(i, h - 1), 0);
    EXPECT_EQ(alpha(0, i), 0);
    EXPECT_EQ(alpha(w - 1, i), 0);
  }
  EXPECT_GE(alpha(w / 2, h / 2), 240);
  // Soft: alpha falls step by step from the centre outward, the same way in every direction.
  int previous = 256;
  int levels = 0;
  for (int x = w / 2; x < w; ++x) {
    EXPECT_LE(alpha(x, h / 2), previous);
    if (alpha(x, h / 2) != previous) ++levels;
    previous = alpha(x, h / 2);
    EXPECT_NEAR(alpha(x, h / 2), alpha(w / 2, x), 2);
    EXPECT_NEAR(alpha(x, h / 2), alpha(w - 1 - x, h / 2), 2);
  }
  EXPECT_GT(levels, 8) << "a soft edge, not a hard disc";
  for (size_t i = 0; i < image->rgba.size(); i += 4) {
    ASSERT_EQ(image->rgba[i] + image->rgba[i + 1] + image->rgba[i + 2], 0) << "black";
  }
}

}  // namespace
