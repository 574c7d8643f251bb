// Renderer start-up and shutdown around the GL context, and reading targets back.
#include <cstring>

#include "platform/core/log.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_state.h"
#include "platform/gfx/overlay.h"
#include "platform/gfx/programs.h"

namespace mirage {

void trianglesInit();
void trianglesShutdown();

namespace {

void makeSamplers(GfxState& g) {
  glGenSamplers(5, g.samplers);
  const GLint modes[5] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE,
                          GL_CLAMP_TO_EDGE};
  for (int i = 0; i < 5; ++i) {
    GLint mode = modes[i];
    // OpenGL ES 3.0 has no border addressing; the edge texel is the nearest it offers.
    if (i == TexAddressBorder && !g.gles) mode = kGlClampToBorder;
    glSamplerParameteri(g.samplers[i], GL_TEXTURE_WRAP_S, mode);
    glSamplerParameteri(g.samplers[i], GL_TEXTURE_WRAP_T, mode);
    glSamplerParameteri(g.samplers[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(g.samplers[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  // Model textures are seen from far away too (the stage's floor): filtered across mipmaps.
  glGenSamplers(1, &g.modelSampler);
  glSamplerParameteri(g.modelSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(g.modelSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(g.modelSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(g.modelSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (!g.gles) {
    const float transparentBlack[4] = {0, 0, 0, 0};
    glSamplerParameterfv(g.samplers[TexAddressBorder], kGlTextureBorderColor,
                        transparentBlack);
  }
}

// The back buffer: colour without alpha (as a window's is) and a 24-bit depth buffer, at the
// drawing's size (draw_size.cpp).
bool makeBackBuffer(GfxState& g) { return allocateBackBuffer(g); }

void makeWhiteTexture(GfxState& g) {
  glGenTextures(1, &g.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, g.whiteTexture);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void deleteBackBuffer(GfxState& g) {
  glDeleteFramebuffers(1, &g.backFramebuffer);
  glDeleteRenderbuffers(1, &g.backColor);
  glDeleteRenderbuffers(1, &g.backDepth);
  glDeleteFramebuffers(1, &g.backResolveFramebuffer);
  glDeleteRenderbuffers(1, &g.backResolveColor);
  g.backFramebuffer = g.backColor = g.backDepth = 0;
  g.backResolveFramebuffer = g.backResolveColor = 0;
}

// What every draw shares, and the uploaded models and images.
void releaseDrawObjects(GfxState& g) {
  releaseGpuModels();
  releaseImageTextures();
  trianglesShutdown();
  overlayShutdown();
  glDeleteSamplers(5, g.samplers);
  glDeleteSamplers(1, &g.modelSampler);
  glDeleteTextures(1, &g.whiteTexture);
  deleteBackBuffer(g);
}

}  // namespace

void gfxSetFrameUndrawn(bool undrawn) { gfx().frameUndrawn = undrawn; }
bool gfxFrameUndrawn() { return gfx().frameUndrawn; }

// Every draw, clear and copy asks this just before its GL call: the picture waiting is shown
// first, so that the swap waits only for that picture's drawing, not for the next one's too.
bool gfxRasterising() {
  const bool on = platformOptions().rasterising && !gfx().frameUndrawn;
  if (on) gfxShowWaitingPicture();
  return on;
}

void gfxShowBeforeNextDrawing(void (*show)()) {
  gfxShowWaitingPicture();
  glFlush();  // the rasteriser starts on it now, not at the swap
  gfx().waitingShow = show;
}

void gfxShowWaitingPicture() {
  GfxState& g = gfx();
  if (!g.waitingShow) return;
  void (*show)() = g.waitingShow;
  g.waitingShow = nullptr;
  show();
}

GLuint targetFramebuffer() {
  const Screen* current = screenTable().get(gfx().target);
  return current ? current->framebuffer : gfx().backFramebuffer;
}

bool gfxInit(int backBufferWidth, int backBufferHeight) {
  GfxState& g = gfx();
  if (g.ready) gfxShutdown();
  g = GfxState{};
  g.gles = !glIsDesktop();
  g.backWidth = g.backPixelWidth = backBufferWidth;
  g.backHeight = g.backPixelHeight = backBufferHeight;
  g.samples = samplesTheGlOffers();
  // Textures of images go with the images: the image side tells us when one is freed.
  setImageGpuReleaseHook(&imageTextureReleased);
  if (!makeBackBuffer(g)) {
    deleteBackBuffer(g);
    return false;
  }
  if (!programsInit()) {
    programsShutdown();
    return false;
  }
  makeSamplers(g);
  makeWhiteTexture(g);
  trianglesInit();
  if (!overlayInit()) {
    programsShutdown();
    releaseDrawObjects(g);
    return false;
  }

  g.addressing.fill(TexAddressClamp);
  g.boundSlot.fill(-1);
  g.ready = true;
  setDrawTarget(DrawTargetBackBuffer);
  return true;
}

void gfxShutdown() {
  GfxState& g = gfx();
  g.waitingShow = nullptr;  // the window goes with it
  if (!g.ready) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glUseProgram(0);
  screenTable().forEach([](Screen& s) { deleteScreenObjects(s); });
  screenTable().clear();
  overlayDropFont();
  programsShutdown();
  releaseDrawObjects(g);
  setImageGpuReleaseHook(nullptr);
  g = GfxState{};
}

bool gfxRestore() {
  GfxState& g = gfx();
  if (!g.ready) return false;
  // The old context's objects went with it: deleting their names frees only our records of
  // them. Models and images are uploaded again at their next draw.
  releaseDrawObjects(g);
  bool ok = makeBackBuffer(g);
  ok = programsRestore() && ok;
  makeSamplers(g);
  makeWhiteTexture(g);
  trianglesInit();
  ok = overlayInit() && ok;
  ok = screensRestore() && ok;
  // The selected target, bound again (and the back buffer, should that screen be gone).
  if (setDrawTarget(g.target) != 0) setDrawTarget(DrawTargetBackBuffer);
  if (!ok) logLine("renderer: the restored GL context lacks some of the game's objects");
  return ok;
}

bool readFramebuffer(GLuint framebuffer, int w, int h, std::vector<uint8_t>* rgba) {
  if (!gfx().ready || !rgba || w <= 0 || h <= 0) return false;
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // Back to reading the selected target, which is also the one drawn into.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFramebuffer());
  // GL reads the bottom row first.
  rgba->resize(rows.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba->data() + y * stride, rows.data() + (h - 1 - y) * stride, stride);
  return true;
}

std::string gfxRenderer() {
  if (!gfx().ready) return "";
#ifdef __EMSCRIPTEN__
  // A browser names its WebGL itself ("WebKit WebGL"); the GL beneath it (a GPU's, or a software
  // one such as SwiftShader) is named by the debug-renderer extension, which the web device
  // switches on where the browser offers it. Asking without it is an error, cleared here.
  constexpr GLenum kUnmaskedRenderer = 0x9246;  // UNMASKED_RENDERER_WEBGL
  if (const GLubyte* name = glGetString(kUnmaskedRenderer)) return reinterpret_cast<const char*>(name);
  glGetError();
#endif
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool gfxReadTarget(std::vector<uint8_t>* rgba, int* width, int* height) {
  const GfxState& g = gfx();
  if (!g.ready) return false;
  if (!readFramebuffer(pictureFramebuffer(g.target), g.targetPixelWidth, g.targetPixelHeight,
                       rgba))
    return false;
  if (width) *width = g.targetPixelWidth;
  if (height) *height = g.targetPixelHeight;
  return true;
}

}  // namespace mirage
