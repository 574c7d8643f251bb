#include "platform/image/png_chunks.h"

#include <cstring>

namespace mirage {

bool pngChunksFit(const uint8_t* data, size_t size, std::string* reason) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;
  size_t at = 8;
  while (at + 8 <= size) {
    const uint64_t length = (uint64_t(data[at]) << 24) | (uint64_t(data[at + 1]) << 16) |
                            (uint64_t(data[at + 2]) << 8) | data[at + 3];
    // Length, type, data and checksum.
    if (at + 12 + length > size) {
      if (reason) *reason = "a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  return true;  // the decoder reports a file that stops between chunks
}

}  // namespace mirage
