#include "platform/image/jpeg_tables.h"

namespace mirage {

namespace {

constexpr uint8_t kStartOfScan = 0xda, kEndOfImage = 0xd9, kHuffmanTable = 0xc4;

bool standalone(uint8_t marker) {
  return marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

// Past the entropy-coded data of a scan: to the next marker that is neither a stuffed zero
// nor a restart marker.
size_t skipScanData(const uint8_t* data, size_t size, size_t at) {
  while (at + 1 < size) {
    if (data[at] == 0xff && data[at + 1] != 0 && !(data[at + 1] >= 0xd0 && data[at + 1] <= 0xd7))
      return at;
    ++at;
  }
  return size;
}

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
  ++at;
  while (at + 1 < size) {
    if (data[at] != 0xff) {  // padding between segments: the decoder scans on for a marker
      ++at;
      continue;
    }
    while (at + 1 < size && data[at + 1] == 0xff) ++at;  // fill bytes
    if (at + 1 >= size) return true;
    const uint8_t marker = data[at + 1];
    if (standalone(marker)) {
      at += 2;
      continue;
    }
    if (marker == kEndOfImage) return true;
    if (at + 4 > size) return true;
    const size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
    const size_t end = at + 2 + length;
    if (length < 2) return true;
    if (marker == kHuffmanTable) {
      size_t p = at + 4;
      const size_t stop = end < size ? end : size;
      while (p < stop) {
        ++p;  // table class and number
        if (p + 16 > stop) return bad("a Huffman table runs past its segment");
        size_t codes = 0;
        for (int i = 0; i < 16; ++i) codes += data[p + i];
        if (codes > 256) return bad("a Huffman table with more than 256 codes");
        p += 16 + codes;
      }
    }
    at = end;
    if (marker == kStartOfScan) at = skipScanData(data, size, at);
  }
  return true;
}

}  // namespace mirage
