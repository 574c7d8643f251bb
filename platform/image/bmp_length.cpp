#include "platform/image/bmp_length.h"

#include <cstdlib>

namespace mirage {

namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

}  // namespace

bool bmpHasAllItsData(const uint8_t* data, size_t size, std::string* reason) {
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return true;
  const uint64_t pixelsAt = le32(data + 10);
  const uint32_t infoSize = le32(data + 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (infoSize == 12) {  // the old OS/2 header: 16-bit sides, never compressed
    width = le16(data + 18);
    height = le16(data + 20);
    bits = le16(data + 24);
  } else {
    if (size < 34) return true;  // too short for its header: the decoder refuses it
    width = int32_t(le32(data + 18));
    height = int32_t(le32(data + 22));
    bits = le16(data + 28);
    compression = le32(data + 30);
  }
  // 0: plain rows, 3 and 6: plain rows with bit fields. Run-length data has no fixed size.
  if (compression != 0 && compression != 3 && compression != 6) return true;
  const uint64_t rowBytes = (uint64_t(bits) * uint64_t(std::llabs(width)) + 31) / 32 * 4;
  const uint64_t needed = pixelsAt + rowBytes * uint64_t(std::llabs(height));
  if (needed <= size) return true;
  if (reason) {
    *reason = "the file ends at byte " + std::to_string(size) + ", its " +
              std::to_string(std::llabs(width)) + " x " + std::to_string(std::llabs(height)) +
              " pixels at " + std::to_string(bits) + " bits need " + std::to_string(needed);
  }
  return false;
}

}  // namespace mirage
