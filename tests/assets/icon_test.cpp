// The window's icon as the generator draws it: the rounded frame clear outside its corners,
// the yard opaque, and the character see-through (a quarter of its colour over what lies
// behind it) inside a light outline, as the desktop icon shows it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "asset_support.h"
#include "platform/platform_tools.h"

namespace {

struct Pixel {
  int r, g, b, a;
};

TEST(Icon, FrameClearOutsideYardOpaqueCharacterSeeThrough) {
  std::string error;
  auto image = mirage::decodeImageFile(assets_test::assetPath("Icon.tga"), &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 64);
  ASSERT_EQ(image->height, 64);
  const auto at = [&](int x, int y) {
    const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
    return Pixel{p[0], p[1], p[2], p[3]};
  };
  const auto near = [](Pixel p, Pixel q) {
    return std::abs(p.r - q.r) <= 2 && std::abs(p.g - q.g) <= 2 && std::abs(p.b - q.b) <= 2 &&
           std::abs(p.a - q.a) <= 2;
  };
  // Outside the frame's rounded corners nothing; along its straight edges, inside, all of it.
  for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {1, 1}, {62, 62}})
    EXPECT_EQ(at(x, y).a, 0) << x << "," << y;
  for (const auto& [x, y] : {std::pair{32, 0}, {0, 32}, {63, 32}, {32, 63}, {6, 6}})
    EXPECT_EQ(at(x, y).a, 255) << x << "," << y;
  const Pixel night{0x1c, 0x2a, 0x3c, 255}, sky{0x38, 0x50, 0x6e, 255};
  EXPECT_TRUE(near(at(8, 10), night));
  EXPECT_TRUE(near(at(8, 30), sky));
  // The body over the sky band: a quarter of the camouflage's colour, three quarters of the sky.
  const Pixel camouflage{0x9f, 0xe8, 0xff, 255};
  const auto quarter = [&](int over, int under) { return (over + 3 * under + 2) / 4; };
  const Pixel body{quarter(camouflage.r, sky.r), quarter(camouflage.g, sky.g),
                   quarter(camouflage.b, sky.b), 255};
  EXPECT_TRUE(near(at(32, 30), body)) << at(32, 30).r << " " << at(32, 30).g << " " << at(32, 30).b;
  // The outline is the lightest thing in the picture: the top of the head's circle.
  const Pixel outline{0xd8, 0xf6, 0xff, 255};
  const Pixel top = at(32, 9);
  EXPECT_GE(top.r + top.g + top.b, (outline.r + outline.g + outline.b) * 9 / 10)
      << top.r << " " << top.g << " " << top.b;
  // Checker tiles in both colours across the floor's nearest row.
  bool light = false, dark = false;
  for (int x = 6; x < 58; ++x) {
    const Pixel p = at(x, 56);
    light = light || near(p, Pixel{0xc8, 0xc2, 0xb0, 255});
    dark = dark || near(p, Pixel{0x5a, 0x64, 0x70, 255});
  }
  EXPECT_TRUE(light && dark);
}

}  // namespace
