#include "tga_writer.h"

namespace assetgen {

std::string formatTga(const Picture& picture) {
  std::string out(18, '\0');
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<char>(picture.width & 0xff);
  out[13] = static_cast<char>(picture.width >> 8);
  out[14] = static_cast<char>(picture.height & 0xff);
  out[15] = static_cast<char>(picture.height >> 8);
  out[16] = 32;
  out[17] = 0x28;  // 8 alpha bits, first row is the top one
  out.reserve(out.size() + picture.pixels.size() * 4);
  for (const Rgba& p : picture.pixels) {
    out += static_cast<char>(p.b);
    out += static_cast<char>(p.g);
    out += static_cast<char>(p.r);
    out += static_cast<char>(p.a);
  }
  return out;
}

}  // namespace assetgen
