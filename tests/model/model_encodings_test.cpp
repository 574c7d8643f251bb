// Encodings no test file has: compressed text (tzip) in many small blocks, and binary with
// 64-bit floats. Both are made here from the text and binary cubes and must read the same.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "model_test_support.h"
#include "platform/model/model_data.h"

namespace mirage {
namespace {

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The body after the 16-byte header, deflated as one raw stream cut into blocks of at most
// `blockSize` bytes (each flushed, so later blocks refer back into earlier ones).
std::vector<uint8_t> compress(const std::vector<uint8_t>& file, const char* format,
                              size_t blockSize) {
  std::vector<uint8_t> out(file.begin(), file.begin() + 16);
  std::memcpy(out.data() + 8, format, 4);
  put32(out, static_cast<uint32_t>(file.size()));
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  for (size_t pos = 16; pos < file.size(); pos += blockSize) {
    const size_t n = std::min(blockSize, file.size() - pos);
    std::vector<uint8_t> packed(deflateBound(&zs, n) + 64);
    zs.next_in = const_cast<Bytef*>(file.data() + pos);
    zs.avail_in = static_cast<uInt>(n);
    zs.next_out = packed.data();
    zs.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&zs, pos + n == file.size() ? Z_FINISH : Z_SYNC_FLUSH),
              pos + n == file.size() ? Z_STREAM_END : Z_OK);
    const size_t made = packed.size() - zs.avail_out;
    put16(out, static_cast<uint16_t>(n));
    put16(out, static_cast<uint16_t>(made + 2));
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed.begin(), packed.begin() + made);
  }
  deflateEnd(&zs);
  return out;
}

// The binary file with every float list rewritten as 64-bit floats ("0064").
std::vector<uint8_t> widenFloats(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out(in.begin(), in.begin() + 16);
  std::memcpy(out.data() + 12, "0064", 4);
  size_t p = 16;
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, in.data() + at, 4);
    return v;
  };
  while (p + 2 <= in.size()) {
    const uint16_t token = static_cast<uint16_t>(in[p] | in[p + 1] << 8);
    size_t payload = 0;
    if (token == 1 || token == 2) payload = 4 + u32(p + 2);
    if (token == 3) payload = 4;
    if (token == 5) payload = 16;
    if (token == 6) payload = 4 + 4 * u32(p + 2);
    if (token == 7) {
      const uint32_t n = u32(p + 2);
      out.insert(out.end(), in.begin() + p, in.begin() + p + 6);
      for (uint32_t i = 0; i < n; ++i) {
        float f;
        std::memcpy(&f, in.data() + p + 6 + 4 * i, 4);
        const double d = f;
        uint8_t b[8];
        std::memcpy(b, &d, 8);
        out.insert(out.end(), b, b + 8);
      }
      p += 6 + 4 * n;
      continue;
    }
    out.insert(out.end(), in.begin() + p, in.begin() + p + 2 + payload);
    p += 2 + payload;
  }
  return out;
}

void expectSameCube(const std::vector<uint8_t>& bytes, const ModelData& reference) {
  std::string error;
  auto m = parseModelMemory(bytes.data(), bytes.size(), "made.x", &error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->meshes.size(), 1u);
  EXPECT_EQ(m->frames.size(), reference.frames.size());
  EXPECT_EQ(m->meshes[0].indices, reference.meshes[0].indices);
  ASSERT_EQ(m->meshes[0].vertices.size(), reference.meshes[0].vertices.size());
  for (size_t i = 0; i < m->meshes[0].vertices.size(); ++i) {
    EXPECT_EQ(m->meshes[0].vertices[i].position.x, reference.meshes[0].vertices[i].position.x);
    EXPECT_EQ(m->meshes[0].vertices[i].position.z, reference.meshes[0].vertices[i].position.z);
  }
  EXPECT_TRUE(
      test::matNear(m->meshes[0].bones.at(0).offset, reference.meshes[0].bones.at(0).offset, 0));
}

TEST(Encodings, CompressedTextInManySmallBlocks) {
  const std::string file = test::testdataDir() + "/x/test_cube_text.x";
  std::string error;
  auto text = loadModelData(file, &error);
  ASSERT_TRUE(text) << error;
  const auto bytes = test::readBytes(file);
  for (size_t block : {300, 4096, 65535}) {
    SCOPED_TRACE(block);
    expectSameCube(compress(bytes, "tzip", block), *text);
  }
  // A block that lies about its size is refused, not believed.
  auto bad = compress(bytes, "tzip", 300);
  bad[20] = 0xff;
  bad[21] = 0xff;  // first block: 65535 bytes promised
  EXPECT_FALSE(parseModelMemory(bad.data(), bad.size(), "bad.x", &error));
  EXPECT_EQ(error.rfind("offset ", 0), 0u) << error;
}

TEST(Encodings, BinaryWith64BitFloats) {
  const std::string file = test::testdataDir() + "/x/test_cube_binary.x";
  std::string error;
  auto narrow = loadModelData(file, &error);
  ASSERT_TRUE(narrow) << error;
  const auto wide = widenFloats(test::readBytes(file));
  expectSameCube(wide, *narrow);
  expectSameCube(compress(wide, "bzip", 1000), *narrow);
}

}  // namespace
}  // namespace mirage
