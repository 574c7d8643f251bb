// The rule of the size drawn: the forms --resolution takes, the renderers that draw on the
// processor, and the size each rule gives for a drawable.
#include "platform/device/resolution.h"

#include <gtest/gtest.h>

namespace {

using mirage::Resolution;

TEST(Resolution, SoftwareRenderersAreToldByTheirNames) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
       true},
      {"Google SwiftShader", true},
      {"Software Rasterizer", true},
      {"GDI Generic", true},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"ANGLE (Intel, Intel(R) UHD Graphics 620 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
      {"Apple M1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(mirage::softwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(Resolution, EachRuleGivesItsSize) {
  const struct {
    const char* rule;
    int drawableWidth, drawableHeight;
    bool software;
    int width, height;
    bool multisampled;
  } cases[] = {
      // auto: the size shown on hardware (4:3 kept inside the drawable), multisampled; 640 x 480
      // on software, single-sampled
      {"auto", 1920, 1080, false, 1440, 1080, true},
      {"auto", 1920, 1080, true, 640, 480, false},
      {"auto", 640, 480, false, 640, 480, true},
      {"auto", 2560, 1600, false, 2133, 1600, true},
      // native: the size shown, whatever the renderer, multisampled
      {"native", 1920, 1080, true, 1440, 1080, true},
      {"native", 390, 844, false, 390, 293, true},
      // WxH: that size, 4:3 fitted inside it
      {"640x480", 1920, 1080, false, 640, 480, true},
      {"1280x960", 640, 480, true, 1280, 960, true},
      {"1000x480", 1920, 1080, false, 640, 480, true},
      // N%: of the game's 640 x 480
      {"150%", 1920, 1080, true, 960, 720, true},
      {"50%", 1920, 1080, false, 320, 240, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " on " + std::to_string(c.drawableWidth) + "x" +
                 std::to_string(c.drawableHeight) + (c.software ? ", software" : ""));
    Resolution r;
    ASSERT_TRUE(mirage::parseResolution(c.rule, &r));
    const mirage::DrawSize size =
        mirage::drawSizeFor(r, c.drawableWidth, c.drawableHeight, c.software);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(size.multisampled, c.multisampled);
    EXPECT_FALSE(size.why.empty());
  }
}

TEST(Resolution, OnlyTheFourFormsAreTaken) {
  for (const char* good : {"auto", "native", "640x480", "8192x8192", "10%", "400%"})
    EXPECT_TRUE(mirage::parseResolution(good, nullptr)) << good;
  for (const char* bad : {"", "Auto", "full", "640", "640x", "x480", "640X480", "-640x480",
                          "63x480", "8193x100", "0%", "9%", "401%", "%", "1.5x2", "640x480x2",
                          "99999999x1"})
    EXPECT_FALSE(mirage::parseResolution(bad, nullptr)) << bad;
}

}  // namespace
