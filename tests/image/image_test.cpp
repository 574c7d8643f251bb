// Image loading (CPU side): the four formats, row order, handles, and refusals.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/platform_tools.h"

namespace mirage {
namespace {

namespace fs = std::filesystem;

std::string testdata(const std::string& name) {
  return (fs::path(MIRAGE_TESTDATA_DIR) / name).string();
}

class Images : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mirage-image-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A JPEG whose scan names Huffman tables the file never defines: what the decoder makes of it
// must not depend on what memory held before (with leftover 0xff bytes it used to read past
// its tables). Decoded after the heap was dirtied with two different patterns, it gives the
// same answer both times.
TEST_F(Images, JpegScanWithUndefinedTablesIgnoresLeftoverMemory) {
  const std::vector<uint8_t> jpeg = {
      0xff, 0xd8,                                                        // start of image
      0xff, 0xc0, 0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0,                   // 8x8, one component
      0xff, 0xda, 0, 8, 1, 1, 0x00, 0, 63, 0,                            // scan: tables 0 and 0
      0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0xff, 0xd9};      // data, end of image
  auto decodeAfter = [&](uint8_t leftover, std::string* error) {
    // Freed below the allocator's own-mapping threshold, so the decoder's next blocks are
    // carved from this memory.
    void* dirty = std::malloc(64 * 1024);
    std::memset(dirty, leftover, 64 * 1024);
    std::free(dirty);
    return decodeImageMemory(jpeg.data(), jpeg.size(), error);
  };
  std::string errorFf, errorZero;
  const auto afterFf = decodeAfter(0xff, &errorFf);
  const auto afterZero = decodeAfter(0x00, &errorZero);
  ASSERT_EQ(afterFf != nullptr, afterZero != nullptr) << errorFf << " / " << errorZero;
  if (afterFf) {
    EXPECT_EQ(afterFf->rgba, afterZero->rgba);
  } else {
    EXPECT_EQ(errorFf, errorZero);
  }
}

// A 2x2 uncompressed 32-bit TGA stored bottom row first (the usual origin): red green on
// the top row, blue white (half transparent) below.
TEST_F(Images, TgaRowsComeTopFirstWithTheirAlpha) {
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
  const uint8_t bgra[16] = {255, 0, 0,   255, 255, 255, 255, 128,   // bottom: blue, white
                            0,   0, 255, 255, 0,   255, 0,   255};  // top: red, green
  const std::string path = (dir_ / "four.tga").string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(header), 18)
      .write(reinterpret_cast<const char*>(bgra), 16);
  const int h = loadImage(path.c_str(), 0);
  ASSERT_GT(h, 0);
  const Image* im = imageFromHandle(h);
  ASSERT_TRUE(im);
  ASSERT_EQ(im->width, 2);
  ASSERT_EQ(im->height, 2);
  const std::vector<uint8_t> expected = {255, 0, 0,   255, 0,   255, 0,   255,
                                         0,   0, 255, 255, 255, 255, 255, 128};
  EXPECT_EQ(im->rgba, expected);
  EXPECT_EQ(deleteImage(h, 0), 0);
  EXPECT_EQ(imageFromHandle(h), nullptr);
  EXPECT_EQ(deleteImage(h, 0), -1);
}

TEST_F(Images, PngBmpAndJpegDecode) {
  // A JPEG written here: a flat orange 16x8 picture.
  std::vector<uint8_t> rgb(16 * 8 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 240, rgb[i + 1] = 120, rgb[i + 2] = 16;
  const std::string jpg = (dir_ / "flat.jpg").string();
  ASSERT_TRUE(stbi_write_jpg(jpg.c_str(), 16, 8, 3, rgb.data(), 95));
  std::string error;
  auto im = decodeImageFile(jpg, &error);
  ASSERT_TRUE(im) << error;
  EXPECT_EQ(im->width, 16);
  EXPECT_EQ(im->height, 8);
  EXPECT_NEAR(im->rgba[0], 240, 6);
  EXPECT_NEAR(im->rgba[1], 120, 6);
  EXPECT_EQ(im->rgba[3], 255);

  const std::string png = testdata("x/test.png"), bmp = testdata("x/tiger.bmp");
  for (const std::string& file : {png, bmp}) {
    const int h = loadImage(file.c_str(), 0);
    ASSERT_GT(h, 0) << file;
    const Image* decoded = imageFromHandle(h);
    EXPECT_GT(decoded->width, 0);
    EXPECT_EQ(decoded->rgba.size(), size_t(decoded->width) * decoded->height * 4);
    deleteImage(h, 0);
  }
  EXPECT_EQ(decodeImageFile(bmp, &error)->width, 256);  // an 8-bit palette BMP
}

// A BMP header that promises 4096 x 4096 pixels with none after it is refused, as a cut-short
// TGA is, instead of decoding to 64 MB of black; a whole one decodes.
TEST_F(Images, ABmpWithoutItsPixelsIsRefused) {
  auto header = [](int32_t side, uint32_t fileSize) {
    std::string h = "BM";
    auto put32 = [&h](uint32_t v) {
      for (int i = 0; i < 4; ++i) h += char((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&h](uint32_t v) { h += char(v & 0xff), h += char(v >> 8); };
    put32(fileSize), put32(0), put32(54), put32(40), put32(uint32_t(side)), put32(uint32_t(side));
    put16(1), put16(24), put32(0), put32(0), put32(2835), put32(2835), put32(0), put32(0);
    return h;
  };
  std::string error;
  const std::string empty = header(4096, 54);
  EXPECT_EQ(decodeImageMemory(reinterpret_cast<const uint8_t*>(empty.data()), empty.size(), &error),
            nullptr);
  EXPECT_EQ(error.rfind("truncated BMP: the file ends at byte 54", 0), 0u) << error;
  const std::string whole = header(2, 54 + 16) + std::string(16, '\x40');
  const auto image =
      decodeImageMemory(reinterpret_cast<const uint8_t*>(whole.data()), whole.size(), &error);
  ASSERT_NE(image, nullptr) << error;
  EXPECT_EQ(image->width, 2);
}

// A picture past the decoder's limits is refused as too large, with the size its header
// states, whichever format says so: the decoder itself calls a PNG or JPEG whose side is past
// its limit an unknown type. The first cases are real small files with their size rewritten.
TEST_F(Images, APicturePastTheSizeLimitIsTooLargeWithItsSize) {
  std::vector<uint8_t> rgb(8 * 8 * 3, 200);
  const std::string png = (dir_ / "small.png").string(), jpg = (dir_ / "small.jpg").string();
  ASSERT_TRUE(stbi_write_png(png.c_str(), 8, 8, 3, rgb.data(), 8 * 3));
  ASSERT_TRUE(stbi_write_jpg(jpg.c_str(), 8, 8, 3, rgb.data(), 90));
  auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  auto putBig = [](std::vector<uint8_t>* b, size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) (*b)[at + i] = uint8_t(v >> (8 * (n - 1 - i)));
  };
  // PNG: width and height at 16 and 20. JPEG: the frame header's height and width.
  auto pngSized = [&](uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = bytesOf(png);
    putBig(&b, 16, w, 4), putBig(&b, 20, h, 4);
    return b;
  };
  auto jpgSized = [&](uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = bytesOf(jpg);
    size_t sof = 2;
    while (sof + 1 < b.size() && !(b[sof] == 0xff && b[sof + 1] == 0xc0)) ++sof;
    putBig(&b, sof + 5, h, 2), putBig(&b, sof + 7, w, 2);
    return b;
  };
  auto tgaSized = [](uint32_t w, uint32_t h) {
    return std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8),
                                uint8_t(h), uint8_t(h >> 8), 32, 8};
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* size;
  } cases[] = {
      {"PNG wide", pngSized(20000, 8), "20000 x 8"},
      {"PNG tall", pngSized(8, 16385), "8 x 16385"},
      {"PNG of too many pixels", pngSized(5000, 5000), "5000 x 5000"},
      {"JPEG wide", jpgSized(30000, 8), "30000 x 8"},
      {"JPEG tall", jpgSized(8, 65535), "8 x 65535"},
      {"TGA wide", tgaSized(20000, 8), "20000 x 8"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(decodeImageMemory(c.bytes.data(), c.bytes.size(), &error), nullptr) << c.what;
    EXPECT_EQ(error, std::string("image too large (") + c.size +
                         "; at most 16384 on a side and 16777216 pixels in all)")
        << c.what;
  }
  // At the limit it is an image, and the rewritten headers were read where the decoder reads.
  std::vector<uint8_t> row(16384 * 3, 90);
  const std::string edge = (dir_ / "edge.png").string();
  ASSERT_TRUE(stbi_write_png(edge.c_str(), 16384, 1, 3, row.data(), 16384 * 3));
  std::string error;
  const auto atLimit = decodeImageFile(edge, &error);
  ASSERT_NE(atLimit, nullptr) << error;
  EXPECT_EQ(atLimit->width, 16384);
  int w = 0, h = 0, n = 0;
  const std::vector<uint8_t> jpegHeader = jpgSized(300, 200);
  ASSERT_TRUE(stbi_info_from_memory(jpegHeader.data(), int(jpegHeader.size()), &w, &h, &n));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
}

TEST_F(Images, BadOrMissingFilesGiveMinusOneAndOneLogLine) {
  const std::string bad = (dir_ / "not_an_image.png").string();
  std::ofstream(bad) << "this is text";
  const std::string log = (dir_ / "Log.txt").string();
  logOpen(log.c_str());
  EXPECT_EQ(loadImage(bad.c_str(), 0), -1);
  EXPECT_EQ(loadImage((dir_ / "absent.tga").string().c_str(), 0), -1);
  logClose();
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind(bad + ": ", 0), 0u);
  EXPECT_NE(lines[1].find("absent.tga: cannot open the file"), std::string::npos);
  EXPECT_EQ(imageFromHandle(-1), nullptr);
  EXPECT_EQ(deleteImage(-1, 0), -1);
}

}  // namespace
}  // namespace mirage
