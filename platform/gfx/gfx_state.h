// The renderer's own state behind the flat drawing API: the selected target, the 3D view, the
// render states the game switches, and the GL objects shared by every draw.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/handles.h"
#include "platform/gfx/depth_order.h"
#include "platform/gfx/gl.h"
#include "platform/gfx/gpu_model.h"
#include "platform/gfx/overlay.h"
#include "platform/gfx/programs.h"
#include "platform/gfx/shader_interface.h"
#include "platform/gfx/texel_reach.h"
#include "platform/image/image.h"
#include "platform/platform.h"

namespace mirage {

// An offscreen target: a colour texture the shaders can sample and its own depth buffer. With
// multisampling it is drawn into multisampled buffers and resolved into the texture when the
// game leaves it as its draw target.
struct Screen {
  GLuint framebuffer = 0;  // drawn into
  GLuint color = 0;        // the texture
  GLuint depth = 0;
  GLuint msColor = 0;             // multisampled colour (0 without multisampling)
  GLuint textureFramebuffer = 0;  // the texture alone, the resolve's target (0 without)
  int width = 0;  // the size the game asked for
  int height = 0;
  int pixelWidth = 0;  // the size drawn, at the drawing's scale
  int pixelHeight = 0;
  bool alpha = false;
  bool depthCleared = false;  // nothing has drawn depth since the whole depth was cleared
};

// An image's texture, made at its first draw.
struct UploadedImage {
  GLuint texture = 0;
  bool transparent = false;
  AlphaBox alpha;  // where its texels have alpha above 0
};

// Lists a draw fills afresh each time, kept so that drawing allocates nothing once they have
// grown to their size.
struct KeptForDraws {
  std::vector<Mat4> frameWorlds;  // a model's frames, placed
  std::vector<Mat4> palette;      // a part's bone matrices
  std::vector<PlannedDraw> plan;  // a still model's pieces, nearest first
  PlanningLists planning;         // the lists that plan is worked out in
};

constexpr int kShaderTextureSlots = 16;
constexpr int kTextureStages = 12;

struct GfxState {
  bool ready = false;
  bool gles = false;
  // The back buffer's size as the game knows it (640 x 480) and as it is drawn: every target is
  // drawn at `scale` pixels per pixel the game asked for, with the same view, so a larger
  // window shows a sharper picture of the same frame.
  int backWidth = 0;
  int backHeight = 0;
  int backPixelWidth = 0;
  int backPixelHeight = 0;
  float scale = 1.0f;
  int samples = 0;  // multisampling of every target (0: none)
  // The back buffer is our own framebuffer; present scales it into the window, whatever size
  // the window has.
  GLuint backFramebuffer = 0;
  GLuint backColor = 0;
  GLuint backDepth = 0;
  // With multisampling, the resolved picture (present and captures read it); else 0.
  GLuint backResolveFramebuffer = 0;
  GLuint backResolveColor = 0;
  bool backDepthCleared = false;  // as Screen::depthCleared, for the back buffer

  // Selected draw target: -2 for the back buffer, else a screen handle; its size as the game
  // knows it (the view, clear rectangles) and as drawn (viewport, uTargetSize).
  int target = DrawTargetBackBuffer;
  int targetWidth = 0;
  int targetHeight = 0;
  int targetPixelWidth = 0;
  int targetPixelHeight = 0;

  // The rectangle of the target (in its pixels as the game knows them) that the caller uses of
  // what drawModel draws, until the next setDrawTarget (setModelDrawArea); unset, all of it.
  bool modelAreaSet = false;
  TargetRect modelArea{0, 0, 0, 0};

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

  // The GL objects made by gfxInit (again by gfxRestore, on a new context) and deleted by
  // gfxShutdown: the programs with the game's shader files, the game's screens, the buffers of
  // drawTriangles3D and of the overlay (with its font), and what was uploaded of images and
  // models at their first draw.
  Programs programs;
  HandleTable<Screen> screens{HandleKind::Screen};
  GLuint triangleVao = 0;
  GLuint triangleBuffer = 0;
  Overlay overlay;
  // Keyed by the image's address; the texture id stored in the image must match the entry, so
  // an image freed and another allocated at the same address is uploaded afresh, and ids left
  // in images from an earlier GL context are never trusted.
  std::unordered_map<const Image*, UploadedImage> uploads;
  std::unordered_map<const ModelData*, GpuModel> gpuModels;
  KeptForDraws kept;

  // The device's switch for this step: its drawing is left out (gfxSetFrameUndrawn).
  bool frameUndrawn = false;
  // The device's swap of a picture sent on to be drawn, not yet shown (gfxShowBeforeNextDrawing).
  void (*waitingShow)() = nullptr;
};

// The renderer's state: a member of the platform's state (device/platform_state.h), made
// afresh by every gfxInit and gfxShutdown too (a render test's own context starts clean; the
// GL objects are deleted first).
GfxState& gfx();
// False while platformOptions().rasterising is off or the step is left undrawn: the draw and
// clear calls are skipped.
bool gfxRasterising();
HandleTable<Screen>& screenTable();
// After a lost GL context came back: every screen gets new GL objects of its size (its
// picture black until drawn again), under the same handle. False when one cannot.
bool screensRestore();

// The texture of an image, uploaded on first use; 0 for a null or empty image.
GLuint imageTexture(Image* image);
// True when some texel of the image is not fully opaque (known once it has been uploaded).
bool imageHasTransparency(Image* image);
// Where the image's texels have alpha above 0 (texel_reach.h); false for a null or empty image.
bool imageAlphaBox(Image* image, AlphaBox* box);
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

// Whether the selected target's depth holds nothing but the clear value (1, the far plane);
// and a way to say it does or no longer does.
bool targetDepthCleared();
void setTargetDepthCleared(bool cleared);
// The far plane's distance for a target of this height, as the projection puts it.
float farPlaneForTarget(int height);

// Re-establishes the 3D view for the selected target (used by setDrawTarget and gfxInit).
void resetViewForTarget();

// The pixels drawn for a length the game gives in its own pixels, at the drawing's scale.
int pixelsFor(int gameLength);
// (Re)makes the storage of the back buffer, or of a screen, at the drawing's scale and
// multisampling (the GL object names stay). False when the framebuffer is incomplete.
bool allocateBackBuffer(GfxState& g);
bool allocateScreen(Screen& screen);
void deleteScreenObjects(Screen& screen);
// 4 where the GL can multisample 4 times (and multisampling is on), else 0.
int samplesTheGlOffers();
// Makes a multisampled target's picture readable (the texture of a screen, the back buffer's
// resolved copy); nothing without multisampling.
void resolveTarget(int target);
// The single-sampled framebuffer holding a target's picture, resolved first.
GLuint pictureFramebuffer(int target);

}  // namespace mirage
