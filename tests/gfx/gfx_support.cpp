/*
 * Gives the graphics tests one shared OpenGL context, a scratch directory for each test, and
 * generators for the small assets they draw. A fixture's set-up opens the context on first use,
 * empties the scratch directory and starts the log there, then starts the renderer; tear-down
 * undoes all but the context. The generators write PNG, shader and .x text files into that
 * directory and the load helpers pass them to the platform's own loaders, so the directory must be
 * prepared first. Drawn results come back as pictures read from the selected target.
 */
#include "gfx_support.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/draw/frame.h"
#include "game/game.h"
#include "platform/device/platform_state.h"
#include "platform/platform_tools.h"
#include "support/gl_context.h"

namespace gfxtest {

namespace {

// Outlives the single tests: tear-down stops the renderer but leaves this context open for the
// next one.
testsupport::GlContext gContext;
std::string gScratch;

void openContextOnce() {
  if (gContext.context) return;
  std::string error;
  ASSERT_TRUE(openGlContext(&gContext, testsupport::GlApi::Desktop33, 640, 480, &error)) << error;
}

}  // namespace

// Rows are stored one after another, four bytes a pixel: with width 640, at(2, 1) starts at byte
// (640 + 2) * 4 = 2568. Coordinates are not range checked.
Rgba Picture::at(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Picture readTarget() {
  Picture p;
  EXPECT_TRUE(mirage::gfxReadTarget(&p.rgba, &p.width, &p.height));
  return p;
}

// The target is selected before the clear, because the clear acts on whichever target is current.
void frontViewUnlit() {
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  setCamera(Vec3{0, 0, -1000}, Vec3{0, 0, 0});
  setLighting(0);
}

void swapBuffers() {
  SDL_GL_SwapWindow(gContext.window);
}

std::string scratchDir() {
  return gScratch;
}

// Binary mode keeps each "\n" a single byte on every platform. The temporary stream closes at the
// end of its statement, so the file is complete when the path is returned.
std::string writeFile(const std::string& name, const std::string& text) {
  const std::string path = gScratch + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string writePng(const std::string& name, int width, int height,
                     const std::vector<uint8_t>& rgba) {
  const std::string path = gScratch + "/" + name;
  EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
  return path;
}

// The colour is part of the file name, so images of different colours never overwrite each other
// within a test. A failed load is recorded as a test failure, yet the handle is still returned.
int solidImage(int r, int g, int b, int a) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 16; ++i)
    px.insert(px.end(), {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)});
  char name[64];
  std::snprintf(name, sizeof name, "solid_%d_%d_%d_%d.png", r, g, b, a);
  const int image = loadImage(writePng(name, 4, 4, px).c_str(), 0);
  EXPECT_GT(image, 0) << "loadImage of a generated PNG";
  return image;
}

std::string fixture(const std::string& name) {
  return std::string(MIRAGE_FIXTURES_DIR) + "/" + name;
}

std::string logText() {
  std::ifstream in(gScratch + "/Log.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace glsl = mirage::glsl;

// worldShift is GLSL source pasted after the skinned position, for example "vec4(10.0, 0.0, 0.0,
// 0.0)"; a w of 0 leaves the point's own w alone. It is added before the outputs are written, so
// vWorldPosition and gl_Position move together.
std::string skinnedVertexShader(const std::string& worldShift) {
  const std::string shift = worldShift.empty() ? "" : " + " + worldShift;
  return std::string(glsl::kVertexAttributes) + glsl::kTransformUniforms + glsl::kBoneUniforms +
         glsl::kVertexOutputs + glsl::kSkinnedModelMatrix + R"(
void main() {
  mat4 model = skinnedModelMatrix();
  vec4 world = model * vec4(aPosition, 1.0))" +
         shift + R"(;
  vWorldPosition = world.xyz;
  vWorldNormal = normalize(mat3(model) * aNormal);
  vViewNormal = mat3(uView) * vWorldNormal;
  vTexCoord = aTexCoord;
  vColor = aColor;
  gl_Position = uProjection * uView * world;
}
)";
}

// Samples at the pixel's own place on the target instead of the mesh's texture coordinates, so a
// model drawn with it acts as a window onto the bound picture.
const std::string kScreenPassPixelShader =
    std::string(glsl::kFirstTexture) + glsl::kTargetSizeUniform + glsl::kPixelOutput +
    "void main() { fragColor = texture(uTexture0, gl_FragCoord.xy / uTargetSize); }\n";

// h is half the side: h = 100 around x = 0 spans -100 to 100. v always runs 0 to 1 downwards,
// while the caller chooses u at the left and right edges.
void squareAt(TexVertex out[6], Vec3 c, float h, Color32 colour, float u0, float u1) {
  // Seen from -Z with +Y up, top-left, top-right, bottom-right is clockwise on screen.
  const Vec3 tl{c.x - h, c.y + h, c.z}, tr{c.x + h, c.y + h, c.z};
  const Vec3 br{c.x + h, c.y - h, c.z}, bl{c.x - h, c.y - h, c.z};
  auto vertex = [&](Vec3 p, float u, float v) {
    TexVertex t{};
    t.position = p;
    t.normal = Vec3{0, 0, -1};
    t.diffuse = colour;
    t.u = u;
    t.v = v;
    return t;
  };
  out[0] = vertex(tl, u0, 0);
  out[1] = vertex(tr, u1, 0);
  out[2] = vertex(br, u1, 1);
  // The second triangle shares the top-left to bottom-right diagonal and winds the same way, so
  // culling treats both halves alike.
  out[3] = vertex(tl, u0, 0);
  out[4] = vertex(br, u1, 1);
  out[5] = vertex(bl, u0, 1);
}

// Must run inside a test, since the directory is named after the current one.
void prepareScratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised tests have slashes in their names, which would nest directories:
  // "Scales/FrameAtScale.X/0" becomes "Scales_FrameAtScale.X_0".
  for (char& c : name)
    if (c == '/') c = '_';
  gScratch = std::string(MIRAGE_BINARY_DIR) + "/test_scratch/gfx/" + name;
  // Emptied before the log is opened, because the log lives here too; files from an earlier run
  // cannot satisfy a test.
  std::filesystem::remove_all(gScratch);
  std::filesystem::create_directories(gScratch);
  mirage::logOpen((gScratch + "/Log.txt").c_str());
}

void GfxTest::SetUp() {
  openContextOnce();
  prepareScratch();
  ASSERT_TRUE(mirage::gfxInit(640, 480));
}

void GfxTest::TearDown() {
  mirage::gfxShutdown();
  mirage::logClose();
  // Whatever a test loaded or switched (its models, images, draw counts; the renderer's
  // savings, rasterising) is gone or back for the next one.
  mirage::platformStateEnd();
  mirage::platformOptions() = {};
}

}  // namespace gfxtest

namespace gfxtest {

namespace {
// A null colour keeps the quad's default.
XQuad withColour(XQuad q, const float rgba[4]) {
  if (rgba)
    for (int i = 0; i < 4; ++i) q.color[i] = rgba[i];
  return q;
}
}  // namespace

// Corners run clockwise from the top left as seen from -Z. writeXModel derives the normal from the
// first three, which gives (0, 0, -1), towards a camera on that side.
XQuad facingQuad(Vec3 c, float h, const float rgba[4]) {
  XQuad q;
  q.corner[0] = Vec3{c.x - h, c.y + h, c.z};
  q.corner[1] = Vec3{c.x + h, c.y + h, c.z};
  q.corner[2] = Vec3{c.x + h, c.y - h, c.z};
  q.corner[3] = Vec3{c.x - h, c.y - h, c.z};
  return withColour(q, rgba);
}

// This corner order makes the derived normal point up, (0, 1, 0). The texture's u runs along +Z
// and its v along +X.
XQuad floorQuad(Vec3 c, float h, const float rgba[4]) {
  XQuad q;
  q.corner[0] = Vec3{c.x - h, c.y, c.z - h};
  q.corner[1] = Vec3{c.x - h, c.y, c.z + h};
  q.corner[2] = Vec3{c.x + h, c.y, c.z + h};
  q.corner[3] = Vec3{c.x + h, c.y, c.z - h};
  return withColour(q, rgba);
}

// Quads share nothing: quad i owns vertices 4i to 4i + 3 (quad 2 has 8 to 11), one normal, one
// material and, if asked, one bone. A list's last element carries the closing ";" in place of ",",
// so the model needs at least one quad.
std::string writeXModel(const std::string& name, const XModel& m) {
  std::ostringstream x;
  const size_t n = m.quads.size();
  auto identity = "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;";
  x << "xof 0303txt 0032\n";
  x << "Frame Root {\n FrameTransformMatrix { " << identity << " }\n";
  if (m.boneEachQuad)
    for (size_t i = 0; i < n; ++i)
      x << " Frame Bone" << i << " { FrameTransformMatrix { " << identity << " } }\n";
  // The offset sits in the matrix's fourth row, where the .x format keeps translation.
  x << " Frame Body {\n  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, " << m.meshFrameOffset.x
    << "," << m.meshFrameOffset.y << "," << m.meshFrameOffset.z << ",1;; }\n";
  x << "  Mesh Quads {\n   " << n * 4 << ";\n";
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k) {
      const Vec3 p = m.quads[i].corner[k];
      x << "   " << p.x << ";" << p.y << ";" << p.z << ";" << (i + 1 == n && k == 3 ? ";" : ",")
        << "\n";
    }
  x << "   " << n << ";\n";
  for (size_t i = 0; i < n; ++i)
    x << "   4;" << i * 4 << "," << i * 4 + 1 << "," << i * 4 + 2 << "," << i * 4 + 3 << ";"
      << (i + 1 == n ? ";" : ",") << "\n";
  x << "   MeshNormals {\n    " << n << ";\n";
  for (size_t i = 0; i < n; ++i) {
    const XQuad& q = m.quads[i];
    const Vec3 nrm =
        VecNormalize(VecCross(VecSub(q.corner[1], q.corner[0]), VecSub(q.corner[2], q.corner[0])));
    x << "    " << nrm.x << ";" << nrm.y << ";" << nrm.z << ";" << (i + 1 == n ? ";" : ",") << "\n";
  }
  x << "    " << n << ";\n";
  // All four corners name the same normal, so each quad is shaded flat.
  for (size_t i = 0; i < n; ++i)
    x << "    4;" << i << "," << i << "," << i << "," << i << ";" << (i + 1 == n ? ";" : ",")
      << "\n";
  x << "   }\n   MeshTextureCoords {\n    " << n * 4 << ";\n";
  for (size_t i = 0; i < n; ++i) {
    const XQuad& q = m.quads[i];
    const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k)
      x << "    " << us[k] << ";" << vs[k] << ";" << (i + 1 == n && k == 3 ? ";" : ",") << "\n";
  }
  x << "   }\n";
  // The colour block is written only if some channel differs from 1; otherwise the mesh has no
  // vertex colours at all.
  bool colours = false;
  for (const XQuad& q : m.quads)
    for (float c : q.vertexColor) colours = colours || c != 1;
  if (colours) {
    x << "   MeshVertexColors {\n    " << n * 4 << ";\n";
    for (size_t i = 0; i < n; ++i)
      for (int k = 0; k < 4; ++k) {
        const float* c = m.quads[i].vertexColor;
        x << "    " << i * 4 + k << ";" << c[0] << ";" << c[1] << ";" << c[2] << ";" << c[3] << ";;"
          << (i + 1 == n && k == 3 ? ";" : ",") << "\n";
      }
    x << "   }\n";
  }
  x << "   MeshMaterialList {\n    " << n << ";\n    " << n << ";\n";
  for (size_t i = 0; i < n; ++i) x << "    " << i << (i + 1 == n ? ";;\n" : ",\n");
  for (const XQuad& q : m.quads) {
    x << "    Material {\n     " << q.color[0] << ";" << q.color[1] << ";" << q.color[2] << ";"
      << q.color[3] << ";;\n     " << q.power << ";\n     " << q.specular[0] << ";" << q.specular[1]
      << ";" << q.specular[2] << ";;\n     " << q.emissive[0] << ";" << q.emissive[1] << ";"
      << q.emissive[2] << ";;\n";
    if (!q.texture.empty()) x << "     TextureFilename { \"" << q.texture << "\"; }\n";
    x << "    }\n";
  }
  x << "   }\n";
  if (m.boneEachQuad) {
    // One weight per vertex, one per face, n bones.
    x << "   XSkinMeshHeader { 1; 1; " << n << "; }\n";
    for (size_t i = 0; i < n; ++i) {
      // The name must match the bone's frame written above. Full weight on one bone makes each
      // quad move rigidly with it.
      x << "   SkinWeights {\n    \"Bone" << i << "\";\n    4;\n    " << i * 4 << "," << i * 4 + 1
        << "," << i * 4 + 2 << "," << i * 4 + 3 << ";\n    1,1,1,1;\n    " << identity
        << "\n   }\n";
    }
  }
  x << "  }\n }\n}\n";
  return writeFile(name, x.str());
}

int loadXModel(const std::string& name, const XModel& model) {
  const int handle = loadModel(writeXModel(name, model).c_str());
  EXPECT_GT(handle, 0) << "loadModel of the generated " << name << ":\n" << logText();
  return handle;
}

bool namesLine(const std::string& message, int line) {
  const std::string n = std::to_string(line);
  for (const std::string& form : {"0:" + n + "(", "0(" + n + ")", "0:" + n + ":"})
    if (message.find(form) != std::string::npos) return true;
  return false;
}

}  // namespace gfxtest

namespace gfxtest {

// A failed assertion leaves only this function, so callers check HasFatalFailure() before using
// the assets.
void loadGameAssets() {
  auto asset = [](const char* name) { return std::string(MIRAGE_BINARY_DIR) + "/assets/" + name; };
  gGame.camoScreen = createScreen(512, 512, 0);
  gGame.actorModel = loadModel(asset("DxChara.x").c_str());
  gGame.stageModel = loadModel(asset("ColTestStage.mqo").c_str());
  gGame.shadowImage = loadImage(asset("Shadow.tga").c_str(), 0);
  gGame.camoVertexShader = loadVertexShader(asset("SkinMesh4_OpticalCamouflageVS.vso").c_str());
  gGame.camoPixelShader = loadPixelShader(asset("SkinMesh4_OpticalCamouflagePS.pso").c_str());
  ASSERT_GT(gGame.camoScreen, 0);
  ASSERT_GE(gGame.actorModel, 0);
  ASSERT_GE(gGame.stageModel, 0);
  ASSERT_GE(gGame.shadowImage, 0);
  ASSERT_GT(gGame.camoVertexShader, 0);
  ASSERT_GT(gGame.camoPixelShader, 0);
  setupCollision(gGame.stageModel, -1, 32, 8, 32);
}

// Rows of three, 300 apart, each next row 250 further along Z: character 4 stands at feet.x + 0,
// feet.z + 250. Height is always 0, whatever feet.y holds.
Vec3 groupSpot(Vec3 feet, int character) {
  return Vec3{feet.x + 300.0f * static_cast<float>(character % 3) - 300, 0,
              feet.z + 250.0f * static_cast<float>(character / 3)};
}

// The eye stays exactly reach away from the target. With both angles 0 it sits on the +Z side; yaw
// turns it towards +X and pitch lifts it.
Vec3 orbitEye(Vec3 target, float yaw, float pitch, float reach) {
  return Vec3{target.x + reach * MathCosF(pitch) * MathSinF(yaw), target.y + reach * MathSinF(pitch),
              target.z + reach * MathCosF(pitch) * MathCosF(yaw)};
}

FramePictures drawGameFrame() {
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  DrawFrame();
  FramePictures d;
  d.screen = readTarget();
  // Read after the frame, which fills this screen; the back buffer is then selected again for
  // whatever the test draws next.
  setDrawTarget(gGame.camoScreen);
  d.camo = readTarget();
  setDrawTarget(DrawTargetBackBuffer);
  return d;
}

}  // namespace gfxtest
