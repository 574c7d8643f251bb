// Every file of the fuzz corpora, replayed through what its fuzz target runs, in the normal
// suites (so the sanitizer suite replays the inputs that once crashed). Seeds ("seed-*") must
// still load, or they stop being useful starting points; every other input must either load
// or be refused with a reason that says where the file went wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model_fuzz_support.h"
#include "platform/image/image.h"
#include "platform/sound/sound_data.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(MIRAGE_FIXTURES_DIR).parent_path() / "fuzz" / "corpus";

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

std::vector<fs::path> corpusFiles(const char* target) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kCorpus / target)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool isSeed(const fs::path& file) { return file.filename().string().rfind("seed-", 0) == 0; }

// "line N: reason" or "offset N: reason": a refusal that says where the file went wrong, on
// one line. (Checked by hand rather than with <regex>, which costs this file most of its
// build time, in every build.)
bool saysWhere(const std::string& error) {
  size_t at = 0;
  for (const char* word : {"line ", "offset "}) {
    if (error.rfind(word, 0) == 0) at = std::char_traits<char>::length(word);
  }
  if (at == 0) return false;
  const size_t digits = error.find_first_not_of("0123456789", at);
  if (digits == at || digits == std::string::npos || error.compare(digits, 2, ": ") != 0)
    return false;
  const size_t reason = digits + 2;
  return reason < error.size() && error.find_first_of("\r\n", reason) == std::string::npos;
}

using Framing = std::vector<uint8_t> (*)(const uint8_t*, size_t);

void replayModels(const char* target, Framing framing) {
  const std::vector<fs::path> files = corpusFiles(target);
  ASSERT_FALSE(files.empty()) << kCorpus / target;
  int seeds = 0;
  for (const fs::path& file : files) {
    const std::vector<uint8_t> bytes = readBytes(file);
    std::string error;
    const bool loaded = mirage::fuzz::exerciseModel(framing(bytes.data(), bytes.size()), &error);
    if (isSeed(file)) {
      ++seeds;
      EXPECT_TRUE(loaded) << file << ": " << error;
    } else if (!loaded) {
      EXPECT_TRUE(saysWhere(error)) << file << ": '" << error << "'";
    }
  }
  EXPECT_GT(seeds, 0) << "no seed in " << kCorpus / target;
}

TEST(FuzzCorpus, TextX) { replayModels("xtext", mirage::fuzz::asTextX); }
TEST(FuzzCorpus, BinaryAndCompressedX) { replayModels("xbinary", mirage::fuzz::asBinaryX); }
TEST(FuzzCorpus, Mqo) { replayModels("mqo", mirage::fuzz::asMqo); }

TEST(FuzzCorpus, Images) {
  const std::vector<fs::path> files = corpusFiles("image");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::vector<uint8_t> bytes = readBytes(file);
    std::string error;
    const auto image = mirage::decodeImageMemory(bytes.data(), bytes.size(), &error);
    if (image) {
      EXPECT_GT(image->width, 0) << file;
      EXPECT_GT(image->height, 0) << file;
      EXPECT_EQ(image->rgba.size(), size_t(image->width) * image->height * 4) << file;
    } else {
      EXPECT_FALSE(isSeed(file)) << file << ": " << error;
      EXPECT_FALSE(error.empty()) << file;
    }
  }
}

TEST(FuzzCorpus, Sounds) {
  const std::vector<fs::path> files = corpusFiles("sound");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::vector<uint8_t> bytes = readBytes(file);
    std::string error;
    const auto sound = mirage::decodeSoundMemory(bytes.data(), bytes.size(), &error);
    if (sound) {
      EXPECT_GT(sound->frames, 0) << file;
      EXPECT_EQ(sound->samples.size(), size_t(sound->frames) * sound->channels) << file;
    } else {
      EXPECT_FALSE(isSeed(file)) << file << ": " << error;
      EXPECT_FALSE(error.empty()) << file;
    }
  }
}

// A header may claim a picture of any size: the decoder refuses one far beyond any texture
// instead of allocating 1.6 GB for it (a 20000 x 20000 TGA of 18 bytes).
TEST(FuzzCorpus, ImageTooLargeIsRefused) {
  const uint8_t tga[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x4e, 0x20, 0x4e, 32, 8};
  std::string error;
  EXPECT_EQ(mirage::decodeImageMemory(tga, sizeof tga, &error), nullptr);
  EXPECT_NE(error.find("image too large (20000 x 20000"), std::string::npos) << error;
}

}  // namespace

namespace {

// A JPEG whose Huffman table counts more than 256 codes: the decoder would write past its
// table; it is refused before the decoder reads it (found by fuzz-image).
// The second starts with fill bytes before its start-of-image marker, the third has padding
// before its table, the fourth a table marker inside another table; the decoder takes them all.
TEST(FuzzCorpus, JpegHuffmanTableWithTooManyCodesIsRefused) {
  for (const char* name :
       {"crash-jpeg-huffman-over-256-codes.jpg", "crash-jpeg-fill-bytes-before-start.jpg",
        "crash-jpeg-padding-before-table.jpg", "crash-jpeg-table-inside-a-table.jpg"}) {
    const std::vector<uint8_t> bytes = readBytes(kCorpus / "image" / name);
    ASSERT_FALSE(bytes.empty()) << name;
    std::string error;
    EXPECT_EQ(mirage::decodeImageMemory(bytes.data(), bytes.size(), &error), nullptr) << name;
    EXPECT_NE(error.find("corrupt JPEG"), std::string::npos) << name << ": " << error;
  }
}

}  // namespace

namespace {

// A PNG chunk that claims 2 GB in a file of 91 bytes: refused before the decoder grows its
// buffer to the claim (found by fuzz-image as an out-of-memory).
TEST(FuzzCorpus, PngChunkLongerThanTheFileIsRefused) {
  const std::vector<uint8_t> bytes =
      readBytes(kCorpus / "image" / "crash-png-chunk-claims-2gb.png");
  ASSERT_FALSE(bytes.empty());
  std::string error;
  EXPECT_EQ(mirage::decodeImageMemory(bytes.data(), bytes.size(), &error), nullptr);
  EXPECT_NE(error.find("corrupt PNG"), std::string::npos) << error;
}

}  // namespace
