// The camouflage shader pair against the platform's shader interface, on desktop OpenGL 3.3 and
// on OpenGL ES 3.0: it compiles and links behind the platform's prelude, keeps the attribute
// locations, and skins a vertex exactly by the interface's formula (checked numerically through
// transform feedback).
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "asset_support.h"
#include "game/draw/frame.h"
#include "platform/platform_tools.h"
#include "support/files.h"
#include "support/gl_context.h"

namespace {

GLuint compile(GLenum kind, const std::string& body, std::string* log) {
  const std::string source = std::string(mirage::shaderPrelude()) + body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  char buffer[2048] = {};
  glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
  *log = buffer;
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Runs on a desktop core context (false) or an ES 3.0 context (true) of its own.
class CamouflageShaders : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const bool es = GetParam();
    if (es && testsupport::kWindows) GTEST_SKIP() << testsupport::kNoEsContexts;
    std::string error;
    ASSERT_TRUE(openGlContext(
        &context_, es ? testsupport::GlApi::Es30 : testsupport::GlApi::Desktop33, 64, 64, &error))
        << error;
    ASSERT_TRUE(mirage::gfxInit(64, 64));
    ASSERT_EQ(std::string(mirage::shaderPrelude()).find("300 es") != std::string::npos, es);
    vertexBody_ =
        testsupport::readFile(assets_test::assetPath("SkinMesh4_OpticalCamouflageVS.vso"));
    pixelBody_ = testsupport::readFile(assets_test::assetPath("SkinMesh4_OpticalCamouflagePS.pso"));
    ASSERT_FALSE(vertexBody_.empty());
    ASSERT_FALSE(pixelBody_.empty());
  }
  void TearDown() override {
    mirage::gfxShutdown();
    closeGlContext(&context_);
  }

  // Links the pair; with `feedback`, captures gl_Position and vWorldNormal per vertex.
  GLuint link(bool feedback) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexBody_, &log);
    EXPECT_NE(vs, 0u) << log;
    GLuint ps = compile(GL_FRAGMENT_SHADER, pixelBody_, &log);
    EXPECT_NE(ps, 0u) << log;
    if (!vs || !ps) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, ps);
    if (feedback) {
      const char* outputs[] = {"gl_Position", "vWorldNormal"};
      glTransformFeedbackVaryings(program, 2, outputs, GL_INTERLEAVED_ATTRIBS);
    }
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(ps);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    char buffer[2048] = {};
    glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
    EXPECT_TRUE(ok) << buffer;
    return ok ? program : 0;
  }

  testsupport::GlContext context_;
  std::string vertexBody_, pixelBody_;
};

TEST_P(CamouflageShaders, LinkWithTheInterfaceNames) {
  GLuint program = link(false);
  ASSERT_NE(program, 0u);
  const char* attributes[] = {"aPosition", "aNormal",      "aTexCoord",
                              "aColor",    "aBoneIndices", "aBoneWeights"};
  for (int i = 0; i < 6; ++i) {
    const GLint location = glGetAttribLocation(program, attributes[i]);
    // A stage may drop an input it does not need; one it keeps sits where the renderer binds it.
    if (location != -1) {
      EXPECT_EQ(location, i) << attributes[i];
    }
  }
  for (const char* name : {"aPosition", "aNormal", "aBoneIndices", "aBoneWeights"}) {
    EXPECT_NE(glGetAttribLocation(program, name), -1) << name << " is needed for skinning";
  }
  for (const char* name : {"uView", "uProjection", "uWorld", "uBones", "uSkinned", "uTexture0",
                           "uTargetSize", "uEyePosition"}) {
    EXPECT_NE(glGetUniformLocation(program, name), -1) << name;
  }
  EXPECT_EQ(glGetFragDataLocation(program, "fragColor"), 0);
  glDeleteProgram(program);
}

// Two bones, a vertex shared 0.25 / 0.75 between them: the output must be
// projection * view * (0.25 B0 + 0.75 B1) * p, the normal mat3 of the same blend, normalised;
// with uSkinned 0 the world matrix applies instead.
TEST_P(CamouflageShaders, SkinExactlyByTheInterfaceFormula) {
  GLuint program = link(true);
  ASSERT_NE(program, 0u);
  glUseProgram(program);
  // Column-major matrices as GL takes them.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float bone0[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1};  // move +100 x
  const float bone1[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 40, 0, 1};  // turn, +40 y
  const float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
  const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};  // +10 z
  glUniformMatrix4fv(glGetUniformLocation(program, "uView"), 1, GL_FALSE, view);
  glUniformMatrix4fv(glGetUniformLocation(program, "uProjection"), 1, GL_FALSE, identity);
  glUniformMatrix4fv(glGetUniformLocation(program, "uWorld"), 1, GL_FALSE, world);
  glUniformMatrix4fv(glGetUniformLocation(program, "uBones[0]"), 1, GL_FALSE, bone0);
  glUniformMatrix4fv(glGetUniformLocation(program, "uBones[1]"), 1, GL_FALSE, bone1);

  // One vertex: position (1, 2, 3), normal (1, 0, 0), bones 0 and 1 at 0.25 / 0.75.
  const float vertex[] = {1, 2, 3, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 0, 0.25f, 0.75f, 0, 0};
  GLuint vao = 0, vbo = 0, out = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof vertex, vertex, GL_STATIC_DRAW);
  const int sizes[6] = {3, 3, 2, 4, 4, 4};
  const int offsets[6] = {0, 3, 6, 8, 12, 16};
  for (int i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, sizeof vertex,
                          reinterpret_cast<void*>(offsets[i] * sizeof(float)));
  }
  glGenBuffers(1, &out);
  glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, out);
  glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, 7 * sizeof(float), nullptr, GL_STATIC_READ);
  glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, out);
  glEnable(GL_RASTERIZER_DISCARD);

  auto run = [&](int skinned, float result[7]) {
    glUniform1i(glGetUniformLocation(program, "uSkinned"), skinned);
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, 1);
    glEndTransformFeedback();
    const void* mapped =
        glMapBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 7 * sizeof(float), GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    std::memcpy(result, mapped, 7 * sizeof(float));
    glUnmapBuffer(GL_TRANSFORM_FEEDBACK_BUFFER);
  };
  float r[7];
  run(1, r);
  // Bone 0 takes (1,2,3) to (101,2,3); bone 1 to (3,42,-1); the blend (27.5,32,0); the view
  // adds 10 to z. Normal: bone 0 keeps (1,0,0), bone 1 turns it to (0,0,-1); blend normalised.
  EXPECT_NEAR(r[0], 27.5f, 1e-3f);
  EXPECT_NEAR(r[1], 32.0f, 1e-3f);
  EXPECT_NEAR(r[2], 10.0f, 1e-3f);
  EXPECT_NEAR(r[3], 1.0f, 1e-5f);
  EXPECT_NEAR(r[4], 0.25f / std::sqrt(0.625f), 1e-4f);
  EXPECT_NEAR(r[5], 0.0f, 1e-5f);
  EXPECT_NEAR(r[6], -0.75f / std::sqrt(0.625f), 1e-4f);
  run(0, r);
  EXPECT_NEAR(r[0], 7.0f, 1e-3f);  // 2 * 1 + 5
  EXPECT_NEAR(r[1], 10.0f, 1e-3f);
  EXPECT_NEAR(r[2], 23.0f, 1e-3f);  // 2 * 3 + 7 + 10
  EXPECT_NEAR(r[4], 1.0f, 1e-5f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  glDisable(GL_RASTERIZER_DISCARD);
  glDeleteBuffers(1, &out);
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}

INSTANTIATE_TEST_SUITE_P(Contexts, CamouflageShaders, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "OpenGlEs30" : "DesktopGl33";
                         });

// The game draws the camouflage picture only within CamoRefraction of the characters' pixels:
// the pixel shader reads the picture once, at its own point bent by the view normal times a
// constant no larger than that.
TEST(CamouflagePixelShader, ReadsThePictureNoFartherThanTheGameDrawsIt) {
  const std::string body =
      testsupport::readFile(assets_test::assetPath("SkinMesh4_OpticalCamouflagePS.pso"));
  ASSERT_FALSE(body.empty());
  const std::string name = "const float kRefraction = ";
  const size_t at = body.find(name);
  ASSERT_NE(at, std::string::npos);
  const float refraction = std::strtof(body.c_str() + at + name.size(), nullptr);
  EXPECT_GT(refraction, 0.0f);
  EXPECT_LE(refraction, CamoRefraction);
  size_t reads = 0;
  for (size_t p = body.find("texture("); p != std::string::npos; p = body.find("texture(", p + 1)) ++reads;
  EXPECT_EQ(reads, 1u);
  EXPECT_NE(body.find("vec2 bent = screen - viewNormal.xy * kRefraction;"), std::string::npos);
  EXPECT_NE(body.find("vec3 viewNormal = normalize(vViewNormal);"), std::string::npos);
  EXPECT_NE(body.find("texture(uTexture0, bent)"), std::string::npos);
}

}  // namespace
