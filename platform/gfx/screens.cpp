// Draw targets: offscreen screens (colour texture + depth renderbuffer) and the back buffer.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/gfx/gfx_state.h"

namespace mirage {

// Keeps the offscreen screens in a handle table and directs drawing either to one of them or to
// the back buffer. Choosing a target copies its size and its pixel size into the shared graphics
// state, and clearing works from those copies, so it acts on whichever target was chosen last.
// Each target carries its own depth-cleared flag, which a clear of the whole target sets.
HandleTable<Screen>& screenTable() { return gfx().screens; }

bool screensRestore() {
  bool ok = true;
  // The old context's objects went with it: their names are forgotten and made anew.
  screenTable().forEach([&ok](Screen& s) {
    deleteScreenObjects(s);
    // allocateScreen stands before && so that a screen that fails does not stop the later ones
    // from being rebuilt; ok still ends up false.
    ok = allocateScreen(s) && ok;
  });
  return ok;
}

bool targetDepthCleared() {
  const GfxState& g = gfx();
  if (g.target == DrawTargetBackBuffer) return g.backDepthCleared;
  const Screen* s = screenTable().get(g.target);
  // A target handle the table no longer holds counts as not cleared.
  return s && s->depthCleared;
}

void setTargetDepthCleared(bool cleared) {
  GfxState& g = gfx();
  if (g.target == DrawTargetBackBuffer)
    g.backDepthCleared = cleared;
  else if (Screen* s = screenTable().get(g.target))
    s->depthCleared = cleared;
}

// Screens are looked up before images; 0 means the handle is neither, which bindShaderTexture
// turns into -1.
GLuint textureOfHandle(int handle) {
  if (const Screen* s = screenTable().get(handle)) return s->color;
  if (Image* image = imageFromHandle(handle)) return imageTexture(image);
  return 0;
}

}  // namespace mirage

using mirage::gfx;
using mirage::Screen;
using mirage::screenTable;

int createScreen(int width, int height, int withAlpha) {
  if (!gfx().ready || width <= 0 || height <= 0 || width > 8192 || height > 8192) return -1;
  auto screen = std::make_unique<Screen>();
  screen->width = width;
  screen->height = height;
  screen->alpha = withAlpha != 0;

  if (!mirage::allocateScreen(*screen)) {
    mirage::logLine("createScreen %dx%d: the GL framebuffer is incomplete", width, height);
    // A failed allocation may have made some GL objects already, so they are deleted before the
    // Screen goes.
    mirage::deleteScreenObjects(*screen);
    return -1;
  }
  const int handle = screenTable().add(std::move(screen));
  if (handle < 0) mirage::logLine("createScreen: too many screens");
  return handle;
}

int setDrawTarget(int target) {
  mirage::GfxState& g = gfx();
  if (!g.ready) return -1;
  const Screen* screen = nullptr;
  // An unknown handle is refused before any state changes, so the previous target stays selected.
  if (target != DrawTargetBackBuffer && !(screen = screenTable().get(target))) return -1;
  // A screen left behind is about to be read as a texture: its picture is resolved now.
  if (g.target != DrawTargetBackBuffer && g.target != target) mirage::resolveTarget(g.target);
  if (!screen) {
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
    g.targetWidth = g.backWidth;
    g.targetHeight = g.backHeight;
    g.targetPixelWidth = g.backPixelWidth;
    g.targetPixelHeight = g.backPixelHeight;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, screen->framebuffer);
    g.targetWidth = screen->width;
    g.targetHeight = screen->height;
    g.targetPixelWidth = screen->pixelWidth;
    g.targetPixelHeight = screen->pixelHeight;
  }
  g.target = target;
  mirage::resetViewForTarget();
  return 0;
}

int clearTarget(const TargetRect* area) {
  mirage::GfxState& g = gfx();
  if (!g.ready) return -1;
  // glClear obeys the colour and depth masks, so a mask left off by earlier drawing would keep old
  // contents.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  mirage::glClearDepthFar(g.gles);
  if (area) {
    // The rectangle is in target pixels from the top left; GL counts rows from the bottom.
    const int left = std::max(0, area->left);
    const int top = std::max(0, area->top);
    const int right = std::min(g.targetWidth, area->right);
    const int bottom = std::min(g.targetHeight, area->bottom);
    if (right <= left || bottom <= top) return 0;
    // In the target's own pixels, at the drawing's scale.
    const int x0 = left * g.targetPixelWidth / g.targetWidth;
    const int x1 = right * g.targetPixelWidth / g.targetWidth;
    const int y0 = (g.targetHeight - bottom) * g.targetPixelHeight / g.targetHeight;
    const int y1 = (g.targetHeight - top) * g.targetPixelHeight / g.targetHeight;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
  }
  if (mirage::gfxRasterising())
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // Tested on the unclipped rectangle, so one larger than the target counts as whole; a partial
  // clear leaves the flag as it was.
  const bool whole = !area || (area->left <= 0 && area->top <= 0 && area->right >= g.targetWidth &&
                               area->bottom >= g.targetHeight);
  if (whole) mirage::setTargetDepthCleared(true);
  return 0;
}
