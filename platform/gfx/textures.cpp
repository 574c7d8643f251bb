// GPU side of images (uploaded lazily on first draw) and texture addressing.
#include <algorithm>
#include <unordered_map>

#include "platform/gfx/draw_stats.h"
#include "platform/gfx/gfx_state.h"

namespace mirage {

namespace {

std::unordered_map<const Image*, UploadedImage>& uploads() { return gfx().uploads; }

}  // namespace

// Returns the texture name for an image, uploading it on the first call and serving later calls
// from the table. The result is 0 when the image is null, has a side of zero or less, or holds
// fewer than width * height * 4 bytes, which the upload below would read past.
GLuint imageTexture(Image* image) {
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<size_t>(image->width) * image->height * 4) {
    return 0;
  }
  auto& table = uploads();
  auto it = table.find(image);
  if (it != table.end()) {
    // The table is keyed by address, so another Image may sit where an earlier one did. An entry
    // counts only while its texture matches the one the image itself carries; otherwise it is
    // deleted and the pixels are uploaded anew.
    if (image->gpuTexture != 0 && it->second.texture == image->gpuTexture) return image->gpuTexture;
    glDeleteTextures(1, &it->second.texture);
    table.erase(it);
  }
  UploadedImage up;
  glGenTextures(1, &up.texture);
  glBindTexture(GL_TEXTURE_2D, up.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Top row first: texture coordinate v = 0 is the image's top row, as in the model files.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image->rgba.data());
  drawCounts().bytesUploaded += image->rgba.size();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Mipmaps for the model sampler; the other samplers read level 0 only.
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  up.alpha.width = image->width;
  up.alpha.height = image->height;
  // Low starts past the last column and row so that the first texel with alpha pulls it down.
  // Alpha only at column 1, row 2 of a 4 x 4 image takes low from {4, 4} to {1, 2}. With no such
  // texel low stays above high, which texelReach takes as nothing to draw.
  up.alpha.low[0] = image->width, up.alpha.low[1] = image->height;
  for (int y = 0; y < image->height; ++y) {
    const uint8_t* row = image->rgba.data() + static_cast<size_t>(y) * image->width * 4;
    for (int x = 0; x < image->width; ++x) {
      const uint8_t alpha = row[x * 4 + 3];
      up.transparent = up.transparent || alpha != 255;
      if (alpha == 0) continue;
      up.alpha.low[0] = std::min(up.alpha.low[0], x), up.alpha.high[0] = std::max(up.alpha.high[0], x);
      up.alpha.low[1] = std::min(up.alpha.low[1], y), up.alpha.high[1] = std::max(up.alpha.high[1], y);
    }
  }
  image->gpuTexture = up.texture;
  table[image] = up;
  return up.texture;
}

bool imageHasTransparency(Image* image) {
  // A nonzero result means the table has an entry, so the lookup below inserts nothing.
  if (imageTexture(image) == 0) return false;
  return uploads()[image].transparent;
}

bool imageAlphaBox(Image* image, AlphaBox* box) {
  if (imageTexture(image) == 0) return false;
  *box = uploads()[image].alpha;
  return true;
}

void releaseImageTextures() {
  for (auto& [image, up] : uploads()) glDeleteTextures(1, &up.texture);
  uploads().clear();
}

void imageTextureReleased(uint32_t texture) {
  auto& table = uploads();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->second.texture != texture) continue;
    // The entry goes even when GL is not ready; only the GL call is skipped.
    if (gfx().ready) glDeleteTextures(1, &it->second.texture);
    table.erase(it);
    return;
  }
}

}  // namespace mirage

int setTexAddressing(int mode, int stage) {
  mirage::GfxState& g = mirage::gfx();
  if (mode < TexAddressWrap || mode > TexAddressBorder) return -1;
  if (stage == -1) {
    g.addressing.fill(mode);
    return 0;
  }
  if (stage < 0 || stage >= mirage::kTextureStages) return -1;
  g.addressing[stage] = mode;
  return 0;
}
