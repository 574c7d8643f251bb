// Showing the back buffer in a window of any size: scaled to fit with its aspect kept, black
// bars on the long side (the device draws it at the size it is shown, so usually 1:1).
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_state.h"
#include "platform/gfx/overlay.h"

namespace mirage {

ShownArea letterbox(int windowWidth, int windowHeight, int backWidth, int backHeight) {
  if (windowWidth <= 0 || windowHeight <= 0 || backWidth <= 0 || backHeight <= 0)
    return ShownArea{0, 0, 0, 0};
  // Wider than the picture: full height, bars left and right; else full width.
  const long long wide = static_cast<long long>(windowWidth) * backHeight;
  const long long tall = static_cast<long long>(windowHeight) * backWidth;
  int width = windowWidth, height = windowHeight;
  if (wide > tall)
    width = static_cast<int>((static_cast<long long>(windowHeight) * backWidth + backHeight / 2) /
                             backHeight);
  else if (wide < tall)
    height = static_cast<int>((static_cast<long long>(windowWidth) * backHeight + backWidth / 2) /
                              backWidth);
  return ShownArea{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

void gfxShowBackBuffer(int windowWidth, int windowHeight) {
  GfxState& g = gfx();
  // Nothing was drawn to show when the frames are not rasterised.
  if (!g.ready || !gfxRasterising()) return;
  const ShownArea area = letterbox(windowWidth, windowHeight, g.backPixelWidth, g.backPixelHeight);
  const GLuint picture = pictureFramebuffer(DrawTargetBackBuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
  // A picture shown at its own size is copied as it is; a scaled one is filtered.
  const bool sameSize = area.width == g.backPixelWidth && area.height == g.backPixelHeight;
  glBlitFramebuffer(0, 0, g.backPixelWidth, g.backPixelHeight, area.x, area.y, area.x + area.width,
                    area.y + area.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
}

}  // namespace mirage

namespace mirage {

namespace {

// Puts the selected target back as the one drawn into, with its own viewport.
void backToTarget() {
  const GfxState& g = gfx();
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
  glViewport(0, 0, g.targetPixelWidth, g.targetPixelHeight);
}

}  // namespace

void gfxShowNotice(int windowWidth, int windowHeight, const char* line) {
  GfxState& g = gfx();
  if (!g.ready || !gfxRasterising() || windowWidth <= 0 || windowHeight <= 0) return;
  gfxShowBackBuffer(windowWidth, windowHeight);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  overlayFill(windowWidth, windowHeight, TargetRect{0, 0, windowWidth, windowHeight},
              packColor(0, 0, 0, 150));
  // A line a twentieth of the height, in the window's own pixels, smaller where that would not
  // fit across (a phone held upright).
  int size = windowHeight / 20;
  int width = 0, height = 0;
  bool measured = overlayMeasure(windowWidth, windowHeight, line, size, &width, &height);
  for (int was = 0; measured && width > windowWidth && height != was;) {
    was = height;
    size = height - 1;  // the next smaller multiple of the font's cell; the cell itself at least
    measured = overlayMeasure(windowWidth, windowHeight, line, size, &width, &height);
  }
  if (measured) {
    // On a darker band of its own, so that it reads over whatever the picture holds there.
    const int top = (windowHeight - height) / 2;
    overlayFill(windowWidth, windowHeight, TargetRect{0, top - height, windowWidth, top + 2 * height},
                packColor(0, 0, 0, 170));
    overlayText(windowWidth, windowHeight, (windowWidth - width) / 2, top, line,
                packColor(255, 255, 255, 255), size);
  }
  backToTarget();
}

void gfxDrawCornerLine(const char* line) {
  GfxState& g = gfx();
  if (!g.ready) return;
  glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
  const int size = g.backHeight / 30;
  int width = 0, height = 0;
  if (overlayMeasure(g.backWidth, g.backHeight, line, size, &width, &height)) {
    const int margin = height / 4;
    overlayFill(g.backWidth, g.backHeight,
                TargetRect{0, 0, width + 2 * margin, height + 2 * margin},
                packColor(0, 0, 0, 160));
    overlayText(g.backWidth, g.backHeight, margin, margin, line, packColor(255, 255, 160, 255),
                size);
  }
  backToTarget();
}

}  // namespace mirage
