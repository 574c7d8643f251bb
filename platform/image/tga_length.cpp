/*
 * Walks the layout a TGA header describes, in file order (header, id, colour map, pixels), moving
 * one 64-bit offset forward and refusing the file once that offset passes its size. No pixel is
 * decoded. TGA has no signature at its start, so tgaHasAllItsData would read any 18 bytes as a
 * header; looksLikeOtherImageFormat lets a caller rule out the other formats first.
 */
#include "platform/image/tga_length.h"

#include <cstring>

namespace mirage {

bool looksLikeOtherImageFormat(const uint8_t* data, size_t size) {
  auto startsWith = [&](const char* magic, size_t n) {
    return size >= n && std::memcmp(data, magic, n) == 0;
  };
  return startsWith("\x89PNG", 4) || startsWith("BM", 2) || startsWith("\xff\xd8", 2) ||
         startsWith("GIF8", 4) || startsWith("8BPS", 4) || startsWith("#?", 2) ||
         (size >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '7');
}

bool tgaHasAllItsData(const uint8_t* data, size_t size, std::string* reason) {
  auto shortBy = [&](const char* what) {
    if (reason) *reason = std::string("the file ends before its ") + what;
    return false;
  };
  if (size < 18) return shortBy("header");
  const uint8_t idLength = data[0];
  const uint8_t mapType = data[1];
  const uint8_t imageType = data[2];
  const uint32_t mapLength = data[5] | (data[6] << 8);
  const uint32_t mapBits = data[7];
  const uint64_t width = data[12] | (data[13] << 8);
  const uint64_t height = data[14] | (data[15] << 8);
  // Rounds bits up to whole bytes: 15 bits per pixel gives (15 + 7) / 8 = 2.
  const uint32_t pixelBytes = (data[16] + 7u) / 8u;

  uint64_t at = 18 + uint64_t(idLength);
  if (mapType == 1) at += uint64_t(mapLength) * ((mapBits + 7) / 8);
  if (at > size) return shortBy("colour map");
  const uint64_t pixels = width * height;
  if (imageType >= 1 && imageType <= 3) {
    if (at + pixels * pixelBytes > size) return shortBy("pixels");
    return true;
  }
  if (imageType >= 9 && imageType <= 11) {
    // Run-length packets: a count byte, then one pixel (a run) or count pixels (raw).
    uint64_t seen = 0;
    while (seen < pixels) {
      if (at >= size) return shortBy("pixels");
      const uint8_t packet = data[at++];
      const uint64_t count = (packet & 0x7f) + 1u;
      // Packet 0x83 is a run of 4 pixels storing one; 0x03 is 4 raw pixels, 12 bytes at 24 bits.
      // The last packet may carry more pixels than the picture still needs.
      at += (packet & 0x80) ? pixelBytes : count * pixelBytes;
      if (at > size) return shortBy("pixels");
      seen += count;
    }
    return true;
  }
  return true;  // not a type this check knows; the decoder decides
}

}  // namespace mirage
