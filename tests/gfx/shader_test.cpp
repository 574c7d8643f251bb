// User shaders: loading and its failures, falling back to the platform's own stage, selection,
// and bound textures taking the material's place.
#include "gfx_support.h"

namespace gfxtest {
namespace {

// The platform's own vertex shader, written as a user would, moved 200 units along +X.
const std::string kShiftedVertex = skinnedVertexShader("vec4(200.0, 0.0, 0.0, 0.0)");

const char* kMagentaPixel = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

const char* kTexturePixel = R"(
in vec2 vTexCoord;
uniform sampler2D uTexture0;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture0, vTexCoord); }
)";

const float kRed[4] = {1, 0, 0, 1};

class Shaders : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    frontViewUnlit();
    XModel m;
    m.quads.push_back(facingQuad(Vec3{0, 0, 0}, 50, kRed));
    quad_ = loadXModel("quad.x", m);
  }
  // Where the quad lands and in what colour: at the centre, or 200 units to the right.
  Rgba drawnAt(bool shifted) {
    clearTarget(nullptr);
    drawModel(quad_);
    const int x = shifted ? static_cast<int>(320 + 320 * 1.7320508 * 0.75 * 200 / 1000) : 320;
    return readTarget().at(x, 240);
  }
  int quad_ = -1;
};

bool isColour(Rgba c, int r, int g, int b) {
  return std::abs(c.r - r) < 3 && std::abs(c.g - g) < 3 && std::abs(c.b - b) < 3;
}

TEST_F(Shaders, FailuresGiveMinusOneAndOneLogLineNamingTheFile) {
  struct Case {
    const char* file;
    bool vertex;
    const char* body;  // null: the file is not written
  };
  const Case cases[] = {
      {"missing.vso", true, nullptr},
      {"missing.pso", false, nullptr},
      {"broken.vso", true, "void main() { gl_Position = undefinedThing; }"},
      {"broken.pso", false,
       "layout(location = 0) out vec4 fragColor; void main() { fragColor = 1; }"},
      // Compiles, but a program cannot be linked from it.
      {"nomain.pso", false,
       "layout(location = 0) out vec4 fragColor; void notMain() { fragColor = vec4(1.0); }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = c.body ? writeFile(c.file, c.body) : scratchDir() + "/" + c.file;
    EXPECT_EQ(c.vertex ? loadVertexShader(path.c_str()) : loadPixelShader(path.c_str()), -1);
    EXPECT_NE(logText().find(path), std::string::npos) << logText();
  }
  EXPECT_EQ(loadVertexShader(nullptr), -1);
  // A device is refused before reading: /dev/zero would be read until memory ran out.
#ifdef _WIN32
  const char* device = "CON";
#else
  const char* device = "/dev/zero";
#endif
  EXPECT_EQ(loadPixelShader(device), -1);
  const std::string refused =
      std::string(device) + ": cannot load the pixel shader: not a regular file";
  EXPECT_NE(logText().find(refused), std::string::npos) << logText();
  // A shader that would compile up to a NUL byte, with more after it.
  const std::string nul = writeFile(
      "zero_byte.pso",
      std::string(
          "layout(location = 0) out vec4 fragColor; void main() { fragColor = vec4(1.0); }") +
          '\0' + "garbage");
  EXPECT_EQ(loadPixelShader(nul.c_str()), -1);
  EXPECT_NE(logText().find(nul + ": the pixel shader file holds a NUL byte at offset 79"),
            std::string::npos)
      << logText();
}

// The platform's prelude comes before the file's text, but a compile error names the line of
// the file itself (here its fourth).
TEST_F(Shaders, CompileErrorsNameTheFilesOwnLine) {
  const std::string path = writeFile("line4.pso",
                                     "// a pixel shader with one mistake\n"
                                     "layout(location = 0) out vec4 fragColor;\n"
                                     "void main() {\n"
                                     "  fragColor = undefinedColour;\n"
                                     "}\n");
  EXPECT_EQ(loadPixelShader(path.c_str()), -1);
  EXPECT_TRUE(namesLine(logText(), 4)) << logText();
}

TEST_F(Shaders, EitherStageAloneWithThePlatformsOwnOther) {
  const int vs = loadVertexShader(writeFile("shift.vso", kShiftedVertex).c_str());
  const int ps = loadPixelShader(writeFile("magenta.pso", kMagentaPixel).c_str());
  ASSERT_GT(vs, 0) << logText();
  ASSERT_GT(ps, 0) << logText();
  modelUserShaders(1);
  struct Case {
    int vertex, pixel;
    bool shifted;
    bool magenta;
  };
  const Case cases[] = {{vs, ps, true, true},
                        {vs, -1, true, false},  // a failed pixel shader: the platform's own
                        {-1, ps, false, true},  // a failed vertex shader: the platform's own
                        {0, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vertex << " " << c.pixel);
    EXPECT_EQ(useVertexShader(c.vertex), 0);
    EXPECT_EQ(usePixelShader(c.pixel), 0);
    const Rgba got = drawnAt(c.shifted);
    EXPECT_TRUE(c.magenta ? isColour(got, 255, 0, 255) : isColour(got, 255, 0, 0))
        << got.r << " " << got.g << " " << got.b;
  }
  // Selected but switched off: the platform's own pair.
  useVertexShader(vs);
  usePixelShader(ps);
  modelUserShaders(0);
  EXPECT_TRUE(isColour(drawnAt(false), 255, 0, 0));
}

TEST_F(Shaders, AnInvalidHandleLeavesTheSelection) {
  const int vs = loadVertexShader(writeFile("shift.vso", kShiftedVertex).c_str());
  const int ps = loadPixelShader(writeFile("magenta.pso", kMagentaPixel).c_str());
  ASSERT_GT(ps, 0);
  modelUserShaders(1);
  usePixelShader(ps);
  for (int bad : {vs, ps + 1, quad_, 0x7fffffff}) EXPECT_EQ(usePixelShader(bad), -1) << bad;
  EXPECT_EQ(useVertexShader(ps), -1);
  EXPECT_TRUE(isColour(drawnAt(false), 255, 0, 255));
}

TEST_F(Shaders, BoundTexturesReplaceTheMaterialsWhileUserShadersDraw) {
  // The quad's own texture is red; a green image bound to slot 0 takes its place.
  const std::vector<uint8_t> red = {255, 0, 0, 255};
  writePng("red.png", 1, 1, red);
  XModel m;
  XQuad q = facingQuad(Vec3{0, 0, 0}, 50, nullptr);
  q.texture = "red.png";
  m.quads.push_back(q);
  quad_ = loadXModel("textured.x", m);
  const int green = solidImage(0, 255, 0, 255);
  const int screen = createScreen(16, 16, 0);

  EXPECT_EQ(bindShaderTexture(-1, green), -1);
  EXPECT_EQ(bindShaderTexture(16, green), -1);
  EXPECT_EQ(bindShaderTexture(0, quad_), -1);
  EXPECT_EQ(bindShaderTexture(0, 0x7fffffff), -1);
  EXPECT_EQ(bindShaderTexture(15, screen), 0);
  ASSERT_EQ(bindShaderTexture(0, green), 0);
  EXPECT_TRUE(isColour(drawnAt(false), 255, 0, 0)) << "no effect while user shaders are off";
  modelUserShaders(1);  // no user stage selected: the platform's own, with the bound texture
  EXPECT_TRUE(isColour(drawnAt(false), 0, 255, 0));
  EXPECT_EQ(bindShaderTexture(0, 12345), -1);
  EXPECT_TRUE(isColour(drawnAt(false), 0, 255, 0)) << "a rejected bind keeps the slot";
  const int ps = loadPixelShader(writeFile("texture.pso", kTexturePixel).c_str());
  ASSERT_GT(ps, 0) << logText();
  usePixelShader(ps);
  EXPECT_TRUE(isColour(drawnAt(false), 0, 255, 0));
  ASSERT_EQ(bindShaderTexture(0, -1), 0);
  EXPECT_TRUE(isColour(drawnAt(false), 255, 0, 0));
}

TEST_F(Shaders, BoundTexturesUseTheStagesAddressing) {
  const std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};
  const int image = loadImage(writePng("red_green.png", 2, 1, px).c_str(), 0);
  XModel m;
  XQuad q = facingQuad(Vec3{0, 0, 0}, 300, nullptr);
  q.u0 = 0, q.u1 = 2;
  m.quads.push_back(q);
  quad_ = loadXModel("wide.x", m);
  modelUserShaders(1);
  bindShaderTexture(0, image);
  const double half = 300 * 1.7320508 * 0.75 / 1000 * 320;
  for (const int mode : {TexAddressClamp, TexAddressWrap}) {
    SCOPED_TRACE(mode);
    setTexAddressing(mode, 0);
    clearTarget(nullptr);
    drawModel(quad_);
    // At u = 1.25: green when clamped to the edge texel, red again when wrapping.
    const Rgba got = readTarget().at(static_cast<int>(320 + 0.25 * half), 240);
    EXPECT_TRUE(mode == TexAddressClamp ? isColour(got, 0, 255, 0) : isColour(got, 255, 0, 0));
  }
}

}  // namespace
}  // namespace gfxtest
