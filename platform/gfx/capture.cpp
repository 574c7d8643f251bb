// Writing the back buffer to a PNG file (mirage-replay --capture).
// The third-party writer trips our warning set; it is compiled here and nowhere else.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_state.h"

namespace mirage {

bool gfxCapturePng(const std::string& path, std::string* error) {
  GfxState& g = gfx();
  if (!g.ready) {
    if (error) *error = "the renderer is not running";
    return false;
  }
  const int w = g.backPixelWidth, h = g.backPixelHeight;
  std::vector<uint8_t> rgba;
  if (!readFramebuffer(pictureFramebuffer(DrawTargetBackBuffer), w, h, &rgba)) {
    if (error) *error = "cannot read the back buffer";
    return false;
  }
  // The picture as shown: opaque RGB.
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
    rgb[i * 3 + 0] = rgba[i * 4 + 0];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  // Written through our own file so that a write that fails (a full disk) is seen: the
  // encoder's own file writer does not check.
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = "cannot write " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  auto write = [](void* f, void* data, int size) {
    std::fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE*>(f));
  };
  errno = 0;
  const bool encoded = stbi_write_png_to_func(write, file, w, h, 3, rgb.data(), w * 3) != 0;
  const bool clean = std::ferror(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !clean || !closed) {
    if (error) {
      *error = "cannot write " + path + " (" +
               (errno != 0 ? std::strerror(errno) : "write error") + ")";
    }
    return false;
  }
  return true;
}

}  // namespace mirage
