#include "platform/image/jpeg_tables.h"

namespace mirage {

namespace {

constexpr uint8_t kHuffmanTable = 0xc4;

}  // namespace

bool jpegHuffmanTablesFit(const uint8_t* data, size_t size, std::string* reason) {
  auto bad = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  // The start-of-image marker, after any number of fill bytes (the decoder allows them too).
  size_t at = 0;
  if (size < 2 || data[0] != 0xff) return true;
  while (at < size && data[at] == 0xff) ++at;
  if (at >= size || data[at] != 0xd8) return true;
  // The decoder scans over padding for its markers, so rather than follow its walk every
  // table marker anywhere in the file is checked (in a sound file it appears only as one:
  // entropy-coded data stuffs a zero after every 0xff).
  for (size_t m = at; m + 1 < size; ++m) {
    if (data[m] != 0xff || data[m + 1] != kHuffmanTable) continue;
    if (m + 4 > size) return bad("a Huffman table runs past the end of the file");
    const size_t length = (size_t(data[m + 2]) << 8) | data[m + 3];
    const size_t end = m + 2 + length;
    const size_t stop = end < size ? end : size;
    size_t p = m + 4;
    while (p < stop) {
      ++p;  // table class and number
      if (p + 16 > stop) return bad("a Huffman table runs past its segment");
      size_t codes = 0;
      for (int i = 0; i < 16; ++i) codes += data[p + i];
      if (codes > 256) return bad("a Huffman table with more than 256 codes");
      p += 16 + codes;
    }
  }
  return true;
}

}  // namespace mirage
