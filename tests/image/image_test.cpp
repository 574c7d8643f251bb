// Image loading (CPU side): the four formats, row order, handles, and refusals.

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
