// A small RGBA image and its writing as an uncompressed 32-bit TGA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;  // rows from the top
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Uncompressed true-colour TGA, 32 bits per pixel, 8 alpha bits, rows stored from the top.
std::string formatTga(const Picture& picture);

}  // namespace assetgen
