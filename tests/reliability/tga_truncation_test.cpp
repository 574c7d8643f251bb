// A TGA cut short must be refused with a reason, not decoded with black where its data ends
// (a half-written Shadow.tga would otherwise load as a different, silent picture).
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform_tools.h"

namespace {

// A width x height TGA with 32-bit pixels: uncompressed, or run-length coded as one run per
// row.
std::vector<uint8_t> tga(int width, int height, bool rle, int idLength = 0) {
  std::vector<uint8_t> f = {uint8_t(idLength), 0, uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0,
                            0, 0, uint8_t(width), 0, uint8_t(height), 0, 32, 8};
  f.insert(f.end(), idLength, 'i');
  for (int y = 0; y < height; ++y) {
    if (rle) {
      f.push_back(uint8_t(0x80 | (width - 1)));
      f.insert(f.end(), {10, 20, 30, 255});
    } else {
      for (int x = 0; x < width; ++x) f.insert(f.end(), {10, 20, 30, uint8_t(x * 40)});
    }
  }
  return f;
}

TEST(TgaTruncation, WholeFilesDecodeAndShortOnesAreRefused) {
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    size_t cut;  // bytes removed from the end
    bool decodes;
  } cases[] = {
      {"plain", tga(4, 3, false), 0, true},
      {"plain, last byte missing", tga(4, 3, false), 1, false},
      {"plain, half the pixels", tga(4, 3, false), 24, false},
      {"image id, pixels missing", tga(2, 2, false, 20), 16, false},
      {"run-length", tga(5, 4, true), 0, true},
      {"run-length, last packet cut", tga(5, 4, true), 2, false},
      {"run-length, last packet gone", tga(5, 4, true), 5, false},
      {"header only", tga(4, 4, false), 64, false},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = c.file;
    bytes.resize(bytes.size() - c.cut);
    std::string error;
    const auto image = mirage::decodeImageMemory(bytes.data(), bytes.size(), &error);
    EXPECT_EQ(image != nullptr, c.decodes) << c.name << ": " << error;
    if (!c.decodes) {
      EXPECT_NE(error.find("truncated TGA"), std::string::npos) << c.name << ": " << error;
    }
  }
  // The header's 10 bytes alone are no image of any kind.
  const std::vector<uint8_t> stub = tga(4, 4, false);
  std::string error;
  EXPECT_EQ(mirage::decodeImageMemory(stub.data(), 10, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
