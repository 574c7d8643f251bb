#include "platform/model/xfile/x_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace mirage::xfile {

namespace {

bool fail(size_t offset, const std::string& reason, std::string* error) {
  *error = "offset " + std::to_string(offset) + ": " + reason;
  return false;
}

uint16_t u16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Deflate cannot expand data more than about 1032 times, so a declared size beyond that is a
// lie and must not be believed (nor allocated).
constexpr uint64_t kMaxRatio = 1100;

}  // namespace

bool inflateBody(const uint8_t* data, size_t size, std::vector<uint8_t>* body, std::string* error) {
  constexpr size_t kHeader = 16;
  if (size < kHeader + 4) return fail(size, "compressed file ends before its size field", error);
  uint32_t total;
  std::memcpy(&total, data + kHeader, 4);
  if (total < kHeader) return fail(kHeader, "compressed size smaller than the header", error);
  const uint64_t expected = total - kHeader;
  if (expected > kMaxRatio * size) return fail(kHeader, "implausible uncompressed size", error);
  body->clear();  // grows with what really inflates; the declared size is not reserved

  z_stream zs{};
  if (inflateInit2(&zs, -15) != Z_OK) return fail(kHeader, "cannot start decompression", error);
  struct Ender {
    z_stream* z;
    ~Ender() { inflateEnd(z); }
  } ender{&zs};

  size_t pos = kHeader + 4;
  std::vector<uint8_t> block;
  while (pos < size && body->size() < expected) {
    if (size - pos < 6) return fail(pos, "truncated compressed block header", error);
    const uint16_t outSize = u16(data + pos);
    const uint16_t inSize = u16(data + pos + 2);
    if (data[pos + 4] != 'C' || data[pos + 5] != 'K')
      return fail(pos + 4, "compressed block without its CK signature", error);
    if (inSize < 2 || inSize - 2u > size - pos - 6)
      return fail(pos + 2, "compressed block runs past the end of the file", error);
    const size_t inBytes = inSize - 2u;
    block.assign(outSize, 0);
    zs.next_in = const_cast<Bytef*>(data + pos + 6);
    zs.avail_in = static_cast<uInt>(inBytes);
    zs.next_out = block.data();
    zs.avail_out = outSize;
    // One stream across blocks: earlier output stays in the window for back references.
    const int rc = inflate(&zs, Z_SYNC_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
      return fail(pos + 6,
                  std::string("corrupt compressed data (") + (zs.msg ? zs.msg : "zlib") + ")",
                  error);
    const size_t produced = outSize - zs.avail_out;
    if (produced != outSize) return fail(pos, "compressed block shorter than declared", error);
    if (body->size() + produced > expected)
      return fail(pos, "compressed data longer than the declared size", error);
    body->insert(body->end(), block.begin(), block.end());
    pos += 6 + inBytes;
    if (rc == Z_STREAM_END) {
      // A writer may end the deflate stream at each block; the next one still refers back
      // into what came before, so it starts with that as its dictionary.
      const size_t dict = std::min<size_t>(body->size(), 32768);
      if (inflateReset(&zs) != Z_OK || inflateSetDictionary(&zs, body->data() + body->size() - dict,
                                                            static_cast<uInt>(dict)) != Z_OK)
        return fail(pos, "cannot restart decompression", error);
    }
  }
  if (body->size() != expected)
    return fail(pos, "compressed data shorter than the declared size", error);
  return true;
}

}  // namespace mirage::xfile
