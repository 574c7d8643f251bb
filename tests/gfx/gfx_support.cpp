#include "gfx_support.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/gfx/gfx.h"
#include "platform/image/image.h"
#include "platform/model/model_data.h"

namespace gfxtest {

namespace {

SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
std::string gScratch;

void openContextOnce() {
  if (gContext) return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  gWindow = SDL_CreateWindow("mirage test", 0, 0, 640, 480, SDL_WINDOW_OPENGL);
  ASSERT_NE(gWindow, nullptr) << SDL_GetError();
  gContext = SDL_GL_CreateContext(gWindow);
  ASSERT_NE(gContext, nullptr) << SDL_GetError();
}

}  // namespace

Rgba Picture::at(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Picture readTarget() {
  Picture p;
  EXPECT_TRUE(mirage::gfxReadTarget(&p.rgba, &p.width, &p.height));
  return p;
}

std::string scratchDir() { return gScratch; }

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

int solidImage(int r, int g, int b, int a) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 16; ++i) px.insert(px.end(), {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)});
  char name[64];
  std::snprintf(name, sizeof name, "solid_%d_%d_%d_%d.png", r, g, b, a);
  const int image = loadImage(writePng(name, 4, 4, px).c_str(), 0);
  EXPECT_GT(image, 0) << "loadImage of a generated PNG";
  return image;
}

std::string fixture(const std::string& name) { return std::string(MIRAGE_FIXTURES_DIR) + "/" + name; }

std::string logText() {
  std::ifstream in(gScratch + "/Log.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  out[3] = vertex(tl, u0, 0);
  out[4] = vertex(br, u1, 1);
  out[5] = vertex(bl, u0, 1);
}

void GfxTest::SetUp() {
  openContextOnce();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  gScratch = std::string(MIRAGE_BINARY_DIR) + "/test_scratch/gfx/" + name;
  std::filesystem::remove_all(gScratch);
  std::filesystem::create_directories(gScratch);
  mirage::logOpen((gScratch + "/Log.txt").c_str());
  ASSERT_TRUE(mirage::gfxInit(640, 480));
}

void GfxTest::TearDown() {
  mirage::gfxShutdown();
  mirage::modelsReleaseAll();
  mirage::imagesReleaseAll();
  mirage::logClose();
}

}  // namespace gfxtest
