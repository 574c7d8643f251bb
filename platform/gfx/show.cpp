// Showing the game's fixed-size back buffer in a window of any size: scaled to fit with its
// aspect kept, black bars on the long side.
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_state.h"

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
  const ShownArea area = letterbox(windowWidth, windowHeight, g.backWidth, g.backHeight);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.backFramebuffer);
  // A picture shown at its own size is copied as it is; a scaled one is filtered.
  const bool sameSize = area.width == g.backWidth && area.height == g.backHeight;
  glBlitFramebuffer(0, 0, g.backWidth, g.backHeight, area.x, area.y, area.x + area.width,
                    area.y + area.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
}

}  // namespace mirage
