// Headless render test support: one SDL offscreen window with a GL 3.3 core context for the
// whole test program, the renderer started afresh for every test, and pictures read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace gfxtest {

struct Rgba {
  int r, g, b, a;
};

// A picture read back from the selected draw target, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  Rgba at(int x, int y) const;
};

// Where a marker landed: the mean position of the pixels that pass, normalised to 0..1 across
// and down the picture; count 0 when none does.
struct Spot {
  double x = 0, y = 0;
  int count = 0;
};

template <typename Pred>
Spot findSpot(const Picture& p, Pred pass) {
  Spot s;
  double sx = 0, sy = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (pass(p.at(x, y))) sx += x + 0.5, sy += y + 0.5, ++s.count;
  if (s.count) s.x = sx / s.count / p.width, s.y = sy / s.count / p.height;
  return s;
}

Picture readTarget();

// The view most render tests draw in: the back buffer cleared, the camera at (0, 0, -1000)
// looking at the origin, lighting off.
void frontViewUnlit();

// Shows the back buffer (what present does).
void swapBuffers();

// A folder of its own for each test, for generated files and Log.txt (GfxTest makes it).
void prepareScratch();
std::string scratchDir();
std::string writeFile(const std::string& name, const std::string& text);
// Writes an RGBA PNG into the scratch folder and returns its path.
std::string writePng(const std::string& name, int width, int height,
                     const std::vector<uint8_t>& rgba);
// A loaded image of one colour.
int solidImage(int r, int g, int b, int a);
std::string fixture(const std::string& name);
// Everything written to Log.txt so far.
std::string logText();
// True when a GLSL compiler's message names the given line of the shader's text, as Mesa
// ("0:4(12): error") or other drivers ("0(4) : error", "ERROR: 0:4:") write it.
bool namesLine(const std::string& message, int line);

// User shader texts. A vertex shader that skins and fills every varying as the platform's own
// does, with `worldShift` (a GLSL vec4, "" for none) added to the world position.
std::string skinnedVertexShader(const std::string& worldShift = "");
// A pixel shader that shows what texture slot 0 holds under each pixel of the target (the
// camouflage pair's contract: the stage behind the character, unchanged).
extern const std::string kScreenPassPixelShader;

// An axis-aligned square in the plane z = const facing the camera at -Z (clockwise on screen).
void squareAt(TexVertex out[6], Vec3 centre, float half, Color32 colour, float u0 = 0,
              float u1 = 1);

// The generated assets loaded into gGame as the game's start-up loads them (the camouflage
// screen, character, stage with its collision grid, shadow image and shader pair); a test
// failure for any that does not load.
void loadGameAssets();

// The game's frame drawn on a cleared back buffer (DrawFrame), and both its pictures read back.
struct FramePictures {
  Picture screen, camo;
};
FramePictures drawGameFrame();

// The views the game-frame comparisons draw: a fixed sequence of numbers (the same every run,
// from its seed), the five characters' spots in a group around a point of the yard, and the
// orbit camera's eye at a yaw, pitch and reach from the point it follows.
struct FixedSequence {
  uint32_t seed;
  float next(float low, float high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
  }
};
Vec3 groupSpot(Vec3 feet, int character);
Vec3 orbitEye(Vec3 target, float yaw, float pitch, float reach);

class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace gfxtest

namespace gfxtest {

// A quad of a generated .x model: corners clockwise seen from the front.
struct XQuad {
  Vec3 corner[4];
  float color[4] = {1, 1, 1, 1};        // material face colour (rgb, alpha)
  float vertexColor[4] = {1, 1, 1, 1};  // written when some quad differs from white
  std::string texture;                  // file name beside the model, "" for none
  float u0 = 0, u1 = 1;                 // texture coordinates across the quad
  float power = 0;                      // highlight exponent
  float specular[3] = {0, 0, 0};        // highlight colour
  float emissive[3] = {0, 0, 0};        // light of its own
};

struct XModel {
  std::vector<XQuad> quads;
  // The mesh sits in a child frame with this translation.
  Vec3 meshFrameOffset{0, 0, 0};
  // Each quad weighted fully to its own bone frame "Bone<i>", frame number i + 1.
  bool boneEachQuad = false;
};

XQuad facingQuad(Vec3 centre, float half, const float rgba[4] = nullptr);  // seen from -Z
XQuad floorQuad(Vec3 centre, float half, const float rgba[4] = nullptr);   // seen from above
std::string writeXModel(const std::string& name, const XModel& model);
int loadXModel(const std::string& name, const XModel& model);

}  // namespace gfxtest
