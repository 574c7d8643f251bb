// The icon as the generator draws it, at every size it is shown (the window's Icon.tga, and the
// bitmaps the Windows icon and the page's icons are packed from): the rounded frame clear
// outside its corners, the yard opaque, and the character see-through (a quarter of its colour
// over what lies behind it) inside a light outline, as the desktop icon shows it. Places are
// given in the drawing's own 64 units and looked at in the pixel that holds them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "asset_support.h"
#include "platform/platform_tools.h"

namespace {

struct Pixel {
  int r, g, b, a;
};

bool near(Pixel p, Pixel q) {
  return std::abs(p.r - q.r) <= 2 && std::abs(p.g - q.g) <= 2 && std::abs(p.b - q.b) <= 2 &&
         std::abs(p.a - q.a) <= 2;
}

int luma(Pixel p) {
  return (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
}

TEST(Icon, EverySizeClearOutsideYardOpaqueCharacterSeeThrough) {
  const std::string bitmaps = std::string(MIRAGE_BINARY_DIR) + "/icon/mirage-";
  const struct {
    std::string file;
    int side;
  } cases[] = {{assets_test::assetPath("Icon.tga"), 64}, {bitmaps + "48.tga", 48},
               {bitmaps + "64.tga", 64},  {bitmaps + "192.tga", 192},
               {bitmaps + "256.tga", 256}, {bitmaps + "512.tga", 512}};
  const Pixel night{0x1c, 0x2a, 0x3c, 255}, sky{0x38, 0x50, 0x6e, 255};
  const Pixel camouflage{0x9f, 0xe8, 0xff, 255}, outline{0xd8, 0xf6, 0xff, 255};
  const Pixel lightTile{0xc8, 0xc2, 0xb0, 255}, darkTile{0x5a, 0x64, 0x70, 255};
  const auto quarter = [](int over, int under) { return (over + 3 * under + 2) / 4; };
  const Pixel body{quarter(camouflage.r, sky.r), quarter(camouflage.g, sky.g),
                   quarter(camouflage.b, sky.b), 255};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    auto image = mirage::decodeImageFile(c.file, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, c.side);
    ASSERT_EQ(image->height, c.side);
    const auto at = [&](double ux, double uy) {
      const int x = std::min(c.side - 1, static_cast<int>(ux * c.side / 64));
      const int y = std::min(c.side - 1, static_cast<int>(uy * c.side / 64));
      const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * c.side + x) * 4];
      return Pixel{p[0], p[1], p[2], p[3]};
    };
    // Outside the frame's rounded corners nothing; along its straight edges, inside, all of it.
    for (const auto& [x, y] : {std::pair{0, 0}, {63.9, 0}, {0, 63.9}, {63.9, 63.9}, {1, 1}})
      EXPECT_EQ(at(x, y).a, 0) << x << "," << y;
    for (const auto& [x, y] : {std::pair{32, 0}, {0, 32}, {63.9, 32}, {32, 63.9}, {6, 6}})
      EXPECT_EQ(at(x, y).a, 255) << x << "," << y;
    EXPECT_TRUE(near(at(8, 10), night));
    EXPECT_TRUE(near(at(8, 30), sky));
    // The body over the sky band: a quarter of the camouflage's colour, three quarters of the sky.
    const Pixel seen = at(32, 30);
    EXPECT_TRUE(near(seen, body)) << seen.r << " " << seen.g << " " << seen.b;
    // The outline is the lightest thing in the picture: the top of the head's circle (at the
    // smallest size its line is thinner than a pixel).
    if (c.side >= 64) {
      const Pixel top = at(32, 9.5);
      EXPECT_GE(top.r + top.g + top.b, (outline.r + outline.g + outline.b) * 9 / 10)
          << top.r << " " << top.g << " " << top.b;
    }
    // Checker tiles in both colours across the floor's nearest row; across a row of tiles and
    // the legs, nothing darker than the dark tiles (no dark lines round the shapes).
    bool light = false, dark = false;
    int darkest = 255;
    for (double x = 6; x < 58; x += 0.25) {
      const Pixel p = at(x, 56);
      light = light || near(p, lightTile);
      dark = dark || near(p, darkTile);
      // Inside the yard's slanted side edges, which border the night.
      if (x >= 10 && x <= 54) darkest = std::min(darkest, luma(at(x, 45)));
    }
    EXPECT_TRUE(light && dark);
    EXPECT_GE(darkest, luma(darkTile) - 2);
  }
}

}  // namespace
