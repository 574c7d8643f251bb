// The renderer's own state behind the flat drawing API: the selected target, the 3D view, the
// render states the game switches, and the GL objects shared by every draw.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/handles.h"
#include "platform/gfx/shader_interface.h"
#include "platform/image/image.h"
#include "platform/platform.h"

namespace mirage {

// An offscreen target: a colour texture the shaders can sample and its own depth buffer.
struct Screen {
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
  bool alpha = false;
};

constexpr int kShaderTextureSlots = 16;
constexpr int kTextureStages = 12;

struct GfxState {
  bool ready = false;
  bool gles = false;
  int backWidth = 0;
  int backHeight = 0;
  // The back buffer is our own framebuffer of the game's size; present scales it into the
  // window, whatever size the window has.
  GLuint backFramebuffer = 0;
  GLuint backColor = 0;
  GLuint backDepth = 0;

  // Selected draw target: -2 for the back buffer, else a screen handle.
  int target = DrawTargetBackBuffer;
  int targetWidth = 0;
  int targetHeight = 0;

  float aspect = 1.0f;
  Mat4 view = MatIdentity();
  Mat4 projection = MatIdentity();  // GL clip space, row vectors
  Vec3 eye{0, 0, 0};

  bool lighting = true;
  bool triangleDepthTest = false;
  std::array<int, kTextureStages> addressing{};  // TexAddress* per stage

  bool userShaders = false;
  int userVertexShader = -1;  // handle or -1
  int userPixelShader = -1;
  std::array<int, kShaderTextureSlots> boundSlot{};  // screen or image handle, -1 empty

  GLuint samplers[5] = {0, 0, 0, 0, 0};  // indexed by TexAddress* (0 unused)
  GLuint modelSampler = 0;                // a model's own textures: wrapping, mipmapped
  GLuint whiteTexture = 0;
};

GfxState& gfx();
// False while gfxSetRasterising(false) holds: the draw and clear calls are skipped. Kept apart
// from GfxState, which every gfxInit starts afresh.
bool gfxRasterising();
HandleTable<Screen>& screenTable();
// After a lost GL context came back: every screen gets new GL objects of its size (its
// picture black until drawn again), under the same handle. False when one cannot.
bool screensRestore();

// The texture of an image, uploaded on first use; 0 for a null or empty image.
GLuint imageTexture(Image* image);
// True when some texel of the image is not fully opaque (known once it has been uploaded).
bool imageHasTransparency(Image* image);
// An image with this texture is going away: the texture is deleted with it.
void imageTextureReleased(uint32_t texture);
// Deletes every image texture the renderer made (shutdown).
void releaseImageTextures();

// Picks the GL texture behind a screen or image handle; 0 when the handle is neither.
GLuint textureOfHandle(int handle);

// Builds the perspective projection of a W x H target with the given aspect factor, in GL's
// clip convention (depth -1..1 maps to stored depth 0..1), for row vectors.
Mat4 perspectiveForTarget(int width, int height, float aspect);
// Left-handed look-at view, up +Y, for row vectors.
Mat4 lookAtLeftHanded(Vec3 eye, Vec3 target);

// Deletes the uploaded meshes of every model (shutdown).
void releaseGpuModels();

// The framebuffer of the selected draw target (a screen's, or the back buffer's).
GLuint targetFramebuffer();

// Reads a framebuffer of the given size, top row first, RGBA.
bool readFramebuffer(GLuint framebuffer, int width, int height, std::vector<uint8_t>* rgba);

// Re-establishes the 3D view for the selected target (used by setDrawTarget and gfxInit).
void resetViewForTarget();

}  // namespace mirage
