// The size the frame is drawn at: the back buffer at the size it is shown (the window's drawable
// or a capture's size), every screen at the same scale, each multisampled where the GL offers
// it and resolved before anything reads its picture.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_state.h"

namespace mirage {

namespace {

// All or nothing: a GL whose limit is 8 gives 4 samples, one whose limit is 2 gives none.
constexpr int kWantedSamples = 4;
constexpr int kLargestTarget = 8192;

// Colour and depth storage of one renderbuffer, multisampled or not.
void renderbufferStorage(GLuint renderbuffer, int samples, GLenum format, int width, int height) {
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  // Zero samples means plain storage, which is also what the resolve renderbuffer asks for while
  // the targets themselves are multisampled.
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// Leaves the framebuffer it checked bound, so callers must bind the selected target again when
// they are done.
bool complete(GLuint framebuffer, const char* what, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  logLine("the %dx%d %s is incomplete (0x%x)", width, height, what, status);
  return false;
}

// Copying from multisampled to plain storage is what averages the samples. GL wants equal
// rectangles on both sides for that, so this can't scale. Afterwards the selected target is bound
// again for both reading and drawing.
void blitColour(GLuint from, GLuint to, int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
}

}  // namespace

// Rounds to the nearest pixel: at scale 2.25 a length of 640 gives 1440, and 3 gives 6.75, so 7.
int pixelsFor(int gameLength) {
  const long pixels = std::lround(static_cast<double>(gameLength) * gfx().scale);
  // At least one pixel, since storage of zero size makes a framebuffer incomplete; at the other
  // end, 5000 at scale 2.25 would be 11250 and is cut to 8192.
  return static_cast<int>(std::clamp<long>(pixels, 1, kLargestTarget));
}

int samplesTheGlOffers() {
  if (!platformOptions().multisampling) return 0;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  return most >= kWantedSamples ? kWantedSamples : 0;
}

// Reads the pixel size and sample count from g, so both must be set before the call. Names are
// made only once and given new storage on later calls, which loses the old picture.
bool allocateBackBuffer(GfxState& g) {
  const int w = g.backPixelWidth, h = g.backPixelHeight;
  if (!g.backFramebuffer) {
    glGenFramebuffers(1, &g.backFramebuffer);
    glGenRenderbuffers(1, &g.backColor);
    glGenRenderbuffers(1, &g.backDepth);
  }
  renderbufferStorage(g.backColor, g.samples, GL_RGB8, w, h);
  renderbufferStorage(g.backDepth, g.samples, GL_DEPTH_COMPONENT24, w, h);
  g.backDepthCleared = false;  // new storage holds nothing known
  glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.backColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.backDepth);
  bool ok = complete(g.backFramebuffer, "back buffer", w, h);
  if (g.samples > 0) {
    if (!g.backResolveFramebuffer) {
      glGenFramebuffers(1, &g.backResolveFramebuffer);
      glGenRenderbuffers(1, &g.backResolveColor);
    }
    renderbufferStorage(g.backResolveColor, 0, GL_RGB8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, g.backResolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              g.backResolveColor);
    // The check stands before "&& ok" so that it runs, and logs, even when the first framebuffer
    // has already failed.
    ok = complete(g.backResolveFramebuffer, "back buffer's picture", w, h) && ok;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
  return ok;
}

// Takes the screen's pixel size from the current scale, so the scale must be settled first. Like
// the back buffer, it keeps its GL names and loses its picture.
bool allocateScreen(Screen& s) {
  const GfxState& g = gfx();
  s.pixelWidth = pixelsFor(s.width);
  s.pixelHeight = pixelsFor(s.height);
  const int w = s.pixelWidth, h = s.pixelHeight;
  if (!s.framebuffer) {
    glGenTextures(1, &s.color);
    glGenRenderbuffers(1, &s.depth);
    glGenFramebuffers(1, &s.framebuffer);
  }
  glBindTexture(GL_TEXTURE_2D, s.color);
  glTexImage2D(GL_TEXTURE_2D, 0, s.alpha ? GL_RGBA8 : GL_RGB8, w, h, 0, s.alpha ? GL_RGBA : GL_RGB,
               GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, while GL's default minifying filter expects mipmaps and would treat the
  // texture as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  renderbufferStorage(s.depth, g.samples, GL_DEPTH_COMPONENT24, w, h);
  s.depthCleared = false;
  glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
  // Multisampled, the screen is drawn into msColor and its texture only receives the resolved
  // picture through textureFramebuffer; otherwise drawing goes straight into the texture.
  if (g.samples > 0) {
    if (!s.msColor) glGenRenderbuffers(1, &s.msColor);
    renderbufferStorage(s.msColor, g.samples, s.alpha ? GL_RGBA8 : GL_RGB8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.msColor);
    if (!s.textureFramebuffer) glGenFramebuffers(1, &s.textureFramebuffer);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
  bool ok = complete(s.framebuffer, "screen", w, h);
  // Asks for the framebuffer, not the sample count: one made while multisampling was on stays
  // after it is switched off, and then shares the texture with the screen's own framebuffer.
  if (s.textureFramebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, s.textureFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
    ok = complete(s.textureFramebuffer, "screen's texture", w, h) && ok;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
  return ok;
}

void deleteScreenObjects(Screen& s) {
  // GL ignores the name 0, so objects that were never made need no test here.
  glDeleteFramebuffers(1, &s.framebuffer);
  glDeleteFramebuffers(1, &s.textureFramebuffer);
  glDeleteRenderbuffers(1, &s.depth);
  glDeleteRenderbuffers(1, &s.msColor);
  glDeleteTextures(1, &s.color);
  // Zeroed names make allocateScreen generate new objects should the screen be allocated again.
  s.framebuffer = s.textureFramebuffer = s.depth = s.msColor = s.color = 0;
}

void resolveTarget(int target) {
  GfxState& g = gfx();
  // gfxRasterising does more than answer: it first shows a waiting picture, so it is asked only
  // when there is a copy to make.
  if (g.samples == 0 || !gfxRasterising()) return;
  if (target == DrawTargetBackBuffer) {
    blitColour(g.backFramebuffer, g.backResolveFramebuffer, g.backPixelWidth, g.backPixelHeight);
  } else if (const Screen* s = screenTable().get(target)) {
    if (s->textureFramebuffer)
      blitColour(s->framebuffer, s->textureFramebuffer, s->pixelWidth, s->pixelHeight);
  }
}

// Resolves first, so the framebuffer returned holds the current drawing in plain storage that can
// be read directly. Gives 0 when the target is no existing screen.
GLuint pictureFramebuffer(int target) {
  resolveTarget(target);
  const GfxState& g = gfx();
  if (target == DrawTargetBackBuffer)
    return g.samples > 0 ? g.backResolveFramebuffer : g.backFramebuffer;
  const Screen* s = screenTable().get(target);
  if (!s) return 0;
  return s->textureFramebuffer ? s->textureFramebuffer : s->framebuffer;
}

void gfxSetTargetsMultisampled(bool on) {
  GfxState& g = gfx();
  if (!g.ready) return;
  const int samples = on ? samplesTheGlOffers() : 0;
  // New storage loses the pictures of all targets, so an unchanged count must stop here.
  if (samples == g.samples) return;
  g.samples = samples;
  allocateBackBuffer(g);
  screenTable().forEach([](Screen& s) { allocateScreen(s); });
}

bool gfxSetDrawSize(int width, int height) {
  GfxState& g = gfx();
  // Refused before anything is changed, so the old size stays in force.
  if (!g.ready || width <= 0 || height <= 0 || width > kLargestTarget || height > kLargestTarget)
    return false;
  // Asking for the present size again keeps the pictures.
  if (width == g.backPixelWidth && height == g.backPixelHeight) return true;
  g.backPixelWidth = width;
  g.backPixelHeight = height;
  // One scale for every target, from the heights: the view's planes come from the height.
  g.scale = static_cast<float>(height) / static_cast<float>(g.backHeight);
  // The scale is already set because allocateScreen reads it through pixelsFor: a height of 1080
  // over a backHeight of 480 gives 2.25, and a screen 256 wide becomes 576 pixels.
  bool ok = allocateBackBuffer(g);
  screenTable().forEach([&](Screen& s) { ok = allocateScreen(s) && ok; });
  // The selected target keeps its view; only its pixels changed.
  if (g.target == DrawTargetBackBuffer) {
    // The selected target's pixel size is kept as a copy in g, which the viewport below and
    // gfxReadTarget use, so it must follow the new storage.
    g.targetPixelWidth = g.backPixelWidth;
    g.targetPixelHeight = g.backPixelHeight;
  } else if (const Screen* s = screenTable().get(g.target)) {
    g.targetPixelWidth = s->pixelWidth;
    g.targetPixelHeight = s->pixelHeight;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
  glViewport(0, 0, g.targetPixelWidth, g.targetPixelHeight);
  return ok;
}

// Either pointer may be null when only one length is wanted.
void gfxDrawSize(int* width, int* height) {
  const GfxState& g = gfx();
  if (width) *width = g.backPixelWidth;
  if (height) *height = g.backPixelHeight;
}

}  // namespace mirage
