#include "platform/image/header_size.h"

#include <cstring>

namespace mirage {

namespace {

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }

bool pngSize(const uint8_t* data, size_t size, int64_t* width, int64_t* height) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, then the first chunk: length, "IHDR", width, height (big-endian).
  if (size < 24 || std::memcmp(data, kSignature, 8) != 0) return false;
  if (std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  *width = be32(data + 16);
  *height = be32(data + 20);
  return true;
}

// Start-of-frame markers 0xc0-0xcf carry the size, except 0xc4 (Huffman tables), 0xc8
// (reserved) and 0xcc (arithmetic coding conditions).
bool isFrameHeader(uint8_t marker) {
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool jpegSize(const uint8_t* data, size_t size, int64_t* width, int64_t* height) {
  size_t at = 0;
  while (at < size && data[at] == 0xff) ++at;  // fill bytes before the start of image
  if (at == 0 || at >= size || data[at] != 0xd8) return false;
  ++at;
  while (at < size) {
    if (data[at] != 0xff) return false;
    while (at < size && data[at] == 0xff) ++at;
    if (at >= size) return false;
    const uint8_t marker = data[at++];
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
    if (marker == 0xd9 || marker == 0xda) return false;  // end, or the scan before a frame
    if (at + 2 > size) return false;
    const size_t length = be16(data + at);
    if (isFrameHeader(marker)) {
      // Length, sample precision, height, width.
      if (length < 7 || at + 7 > size) return false;
      *height = be16(data + at + 3);
      *width = be16(data + at + 5);
      return true;
    }
    if (length < 2) return false;
    at += length;
  }
  return false;
}

}  // namespace

bool statedPngOrJpegSize(const uint8_t* data, size_t size, int64_t* width, int64_t* height) {
  return pngSize(data, size, width, height) || jpegSize(data, size, width, height);
}

}  // namespace mirage
