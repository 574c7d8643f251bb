// The renderer on an OpenGL ES 3.0 context (Mesa gives one headless too): the shaders compile
// with the ES prelude and a frame's kinds of drawing come out as on desktop GL.
#include "gfx_support.h"
#include "platform/device/platform_state.h"
#include "platform/platform_tools.h"
#include "support/gl_context.h"

namespace gfxtest {
namespace {

TEST(OpenGlEs, ModelsTrianglesAndScreensDrawOnEs30) {
  if (testsupport::kWindows) GTEST_SKIP() << testsupport::kNoEsContexts;
  prepareScratch();
  testsupport::GlContext es;
  std::string error;
  ASSERT_TRUE(openGlContext(&es, testsupport::GlApi::Es30, 640, 480, &error)) << error;

  ASSERT_TRUE(mirage::gfxInit(640, 480));
  EXPECT_EQ(std::string(mirage::shaderPrelude()).rfind("#version 300 es", 0), 0u);
  // The ES prelude is longer, and still a compile error names the line of the file's own text.
  const std::string broken =
      writeFile("es_line3.pso", "layout(location = 0) out highp vec4 fragColor;\n"
                                "void main() {\n"
                                "  fragColor = undefinedColour;\n"
                                "}\n");
  EXPECT_EQ(loadPixelShader(broken.c_str()), -1);
  EXPECT_TRUE(namesLine(logText(), 3)) << logText();

  // A lit, textured floor model and a half transparent triangle square over it, drawn into a
  // screen, then the same screen sampled by a user pixel shader on the back buffer.
  setCamera(Vec3{0, 0, -1000}, Vec3{0, 0, 0});
  const int screen = createScreen(512, 512, 0);
  ASSERT_GT(screen, 0);
  ASSERT_EQ(setDrawTarget(screen), 0);
  clearTarget(nullptr);
  setCamera(Vec3{0, 0, -1000}, Vec3{0, 0, 0});
  setCameraAspect(0.75f);
  const float white[4] = {1, 1, 1, 1};
  XModel m;
  m.quads.push_back(facingQuad(Vec3{0, 0, 0}, 300, white));
  const int quad = loadXModel("es_quad.x", m);
  setLighting(0);
  ASSERT_EQ(drawModel(quad), 0);
  TexVertex v[6];
  squareAt(v, Vec3{0, 0, -10}, 100, packColor(0, 0, 0, 128));
  ASSERT_EQ(drawTriangles3D(v, 2, solidImage(255, 255, 255, 255), 1), 0);
  const Picture inScreen = readTarget();
  EXPECT_NEAR(inScreen.at(256, 256).r, 127, 2);
  EXPECT_EQ(inScreen.at(256, 256 - 100).r, 255);

  const int ps = loadPixelShader(writeFile("es_pass.pso", kScreenPassPixelShader).c_str());
  ASSERT_GT(ps, 0) << logText();
  ASSERT_EQ(setDrawTarget(DrawTargetBackBuffer), 0);
  clearTarget(nullptr);
  setCamera(Vec3{0, 0, -1000}, Vec3{0, 0, 0});
  modelUserShaders(1);
  usePixelShader(ps);
  bindShaderTexture(0, screen);
  ASSERT_EQ(drawModel(quad), 0);
  modelUserShaders(0);
  const Picture back = readTarget();
  EXPECT_NEAR(back.at(320, 240).r, 127, 3);  // the darkened middle, read back point for point
  EXPECT_GT(back.at(320, 240 - 120).r, 250);

  mirage::gfxShutdown();
  mirage::platformStateEnd();
  closeGlContext(&es);
  mirage::logClose();
}

}  // namespace
}  // namespace gfxtest
