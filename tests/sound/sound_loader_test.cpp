// loadSound on good files (WAV and Ogg Vorbis, mono and stereo, rates converted to 48 kHz) and
// on every kind of bad one: each bad file gives -1 and exactly one Log.txt line naming the file
// and what is wrong with it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform_tools.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Tones of 0.1 s made with sox ("sox -n -r 22050 -c 1 tone_mono_22050.ogg synth 0.1 sine 440
// vol 0.5"; the stereo one with two sines; three_channels.ogg 0.05 s at 8 kHz).
const fs::path kSounds = fs::path(MIRAGE_FIXTURES_DIR) / "sound";

using mirage::appendLe16;
using mirage::appendLe32;

// The defaults give mono 16-bit PCM at 48 kHz, so a case sets just the fields it is about.
// declaredData is 64 bits wide so that -1 stays apart from every 32-bit size, 0xFFFFFFF0 included.
struct WavShape {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 48000;
  uint16_t bits = 16;
  int64_t declaredData = -1;  // -1: the samples' own size
  bool extensible = false;
};

// A WAV file of the given shape holding `samples` (16-bit).
std::string wav(const WavShape& shape, const std::vector<int16_t>& samples) {
  // The fmt chunk is built first because its size goes in front of it: 16 bytes in the plain form,
  // 40 in the extensible one. The shape changes the header alone; the samples are written as
  // 16-bit whatever bits or format says.
  std::string fmt;
  appendLe16(fmt, shape.extensible ? 0xFFFE : shape.format);
  appendLe16(fmt, shape.channels);
  appendLe32(fmt, shape.rate);
  // Bytes per second, then bytes per frame: 48,000 * 1 * 16 / 8 = 96,000 and 2 for the default
  // shape.
  appendLe32(fmt, shape.rate * shape.channels * shape.bits / 8);
  appendLe16(fmt, static_cast<uint16_t>(shape.channels * shape.bits / 8));
  appendLe16(fmt, shape.bits);
  if (shape.extensible) {
    // The 22 bytes that follow this field: 2 for the valid bits, 4 for the channel mask, 2 for the
    // format code and 14 for the rest of the GUID.
    appendLe16(fmt, 22);
    appendLe16(fmt, shape.bits);
    appendLe32(fmt, 3);
    appendLe16(fmt, shape.format);  // the sub-format's GUID starts with the plain format code
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string data;
  for (int16_t v : samples) appendLe16(data, static_cast<uint16_t>(v));
  const uint32_t declared =
      shape.declaredData < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(shape.declaredData);
  std::string s = "RIFF";
  // Counts what follows this field, from "WAVE" on, with the data's real size, so a false
  // declaredData shows in the data chunk alone. 16-bit samples keep that chunk even, so it needs
  // no pad byte.
  appendLe32(s, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
  s += "WAVE";
  s += "fmt ";
  appendLe32(s, static_cast<uint32_t>(fmt.size()));
  s += fmt;
  s += "data";
  appendLe32(s, declared);
  s += data;
  return s;
}

std::string readBytes(const fs::path& path) { return testsupport::readFile(path); }

class SoundLoader : public testsupport::TempFolderTest {
 protected:
  SoundLoader() : TempFolderTest("mirage-sound") {}
  void SetUp() override {
    // The base goes first because the log is opened in its dir_; TearDown runs the other way
    // round, closing the log before the base finishes with the folder.
    TempFolderTest::SetUp();
    mirage::logOpen((dir_ / "Log.txt").string().c_str());
  }
  void TearDown() override {
    mirage::logClose();
    TempFolderTest::TearDown();
  }

  std::string binary(const std::string& name, const std::string& bytes) {
    // Binary mode keeps bytes that look like line ends unchanged on Windows. The stream closes on
    // return, so the whole file is on disk before a test loads it.
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return (dir_ / name).string();
  }

  // The Log.txt lines that start with `file`.
  std::vector<std::string> linesAbout(const std::string& file) {
    // The log is closed while it is read and opened again afterwards, so a test can go on loading
    // sounds after this call.
    mirage::logClose();
    std::ifstream in(dir_ / "Log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line.rfind(file + ": ", 0) == 0) lines.push_back(line);
    mirage::logOpen((dir_ / "Log.txt").string().c_str());
    return lines;
  }
};

struct Bad {
  const char* name;
  std::string bytes;
  const char* reason;
};

std::vector<Bad> badFiles() {
  // 64 samples are 128 bytes, the "128 remain" that the truncated.wav row expects.
  const std::vector<int16_t> some(64, 1000);
  std::string ogg = readBytes(kSounds / "tone_mono_22050.ogg");
  std::string garbledOgg = ogg;
  // Overwrites 100 bytes in place, so the length stays the same and the damage is to the content.
  // The second bound keeps the loop inside a shorter file.
  for (size_t i = 300; i < 400 && i < garbledOgg.size(); ++i) garbledOgg[i] = static_cast<char>(i * 7);
  WavShape floats;
  floats.format = 3;
  WavShape eightBit;
  eightBit.bits = 8;
  WavShape noChannels;
  noChannels.channels = 0;
  WavShape six;
  six.channels = 6;
  WavShape huge;
  huge.declaredData = 0xFFFFFFF0;
  WavShape cut;
  cut.declaredData = 1000;
  WavShape rateZero;
  rateZero.rate = 0;
  // At 8,000 Hz the 8,000 * 61 samples of too-long.wav last 61 seconds but take only 976,000
  // bytes, well under the 16 MB limit, so it is the length that gets refused.
  WavShape slow;
  slow.rate = 8000;
  WavShape floatsExtensible;
  floatsExtensible.extensible = true;
  floatsExtensible.format = 3;
  // 36 bytes are the RIFF header (12), the fmt chunk's header (8) and its body (16), so the cut
  // falls just before "data". The cut at 30 in header-cut.wav falls inside the fmt body instead.
  std::string noData = wav(WavShape{}, {}).substr(0, 36);
  return {
      {"empty.wav", "", "empty file"},
      {"text.wav", "just some words, not a sound", "not a WAV or Ogg Vorbis file"},
      {"riff-only.wav", "RIFF\x10\0\0\0AVI ", "not a WAV file"},
      {"floats.wav", wav(floats, some), "format code 3"},
      {"floats-extensible.wav", wav(floatsExtensible, some), "format code 3"},
      {"eight-bit.wav", wav(eightBit, some), "8-bit samples"},
      {"no-channels.wav", wav(noChannels, some), "zero channels"},
      {"six-channels.wav", wav(six, some), "6 channels"},
      {"huge-declared.wav", wav(huge, some), "truncated: the 'data' chunk declares 4294967280 bytes"},
      {"truncated.wav", wav(cut, some), "truncated: the 'data' chunk declares 1000 bytes, 128 remain"},
      {"header-cut.wav", wav(WavShape{}, some).substr(0, 30), "truncated"},
      {"rate-zero.wav", wav(rateZero, some), "sample rate 0 Hz"},
      {"no-data.wav", noData, "no data chunk"},
      {"too-long.wav", wav(slow, std::vector<int16_t>(8000 * 61, 1)), "longer than 60 seconds"},
      {"truncated.ogg", ogg.substr(0, ogg.size() - 100), "truncated: the Ogg page at offset"},
      {"page-cut.ogg", ogg.substr(0, 20), "truncated: the Ogg page at offset 0 is cut short"},
      {"garbled.ogg", garbledOgg, "Ogg Vorbis: "},
      {"three-channels.ogg", readBytes(kSounds / "three_channels.ogg"), "3 channels"},
  };
}

TEST_F(SoundLoader, EveryBadFileGivesMinusOneAndOneLine) {
  for (const Bad& bad : badFiles()) {
    const std::string path = binary(bad.name, bad.bytes);
    EXPECT_EQ(loadSound(path.c_str()), -1) << bad.name;
    const std::vector<std::string> lines = linesAbout(path);
    // ASSERT rather than EXPECT, since lines[0] below needs a line to be there; a wrong count ends
    // the test at that file.
    ASSERT_EQ(lines.size(), 1u) << bad.name;
    EXPECT_NE(lines[0].find(bad.reason), std::string::npos) << lines[0];
  }
}

TEST_F(SoundLoader, WhatIsNotAFileOrTooLargeIsRefusedBeforeItIsRead) {
  // A valid header of 44 bytes and 16 MB of zeros, so the file is over the limit by just those 44
  // bytes.
  const std::string big = binary("big.wav", wav(WavShape{}, {}) + std::string(16u << 20, '\0'));
  const std::string folder = (dir_ / "a-folder.wav").string();
  fs::create_directories(folder);
  const std::string missing = (dir_ / "missing.ogg").string();
  // /dev/zero has no end, so a loader that read before checking would not come back from it. The
  // row is left out on Windows, which has no such path.
  struct {
    std::string path;
    const char* reason;
  } cases[] = {{big, "larger than 16 MB"},
               {folder, "is a folder"},
               {missing, "cannot open"},
#ifndef _WIN32
               {"/dev/zero", "not a regular file"}
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(loadSound(c.path.c_str()), -1) << c.path;
    const std::vector<std::string> lines = linesAbout(c.path);
    ASSERT_EQ(lines.size(), 1u) << c.path;
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
}

TEST_F(SoundLoader, GoodFilesLoadAtTheMixRate) {
  std::string error;
  // 48 kHz mono: the samples as they are, s / 32768.
  const std::string mono = wav(WavShape{}, {16384, -8192, 0, 32767});
  auto sound = mirage::decodeSoundMemory(reinterpret_cast<const uint8_t*>(mono.data()), mono.size(), &error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(sound->channels, 1);
  EXPECT_EQ(sound->frames, 4);
  // Exact comparison works here: a 16-bit sample divided by a power of two fits a float without
  // rounding.
  EXPECT_EQ(sound->samples, (std::vector<float>{0.5f, -0.25f, 0.0f, 32767.0f / 32768.0f}));

  // 24 kHz stereo in its extensible form: twice the frames, every other one halfway between
  // its neighbours, the last one held.
  WavShape half;
  half.channels = 2;
  half.rate = 24000;
  half.extensible = true;
  const std::string stereo = wav(half, {16384, 0, 0, -16384});
  sound = mirage::decodeSoundMemory(reinterpret_cast<const uint8_t*>(stereo.data()), stereo.size(), &error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(sound->channels, 2);
  EXPECT_EQ(sound->frames, 4);
  // Samples alternate left and right: the input frames (0.5, 0) and (0, -0.5) get (0.25, -0.25)
  // between them, and the last one is repeated.
  EXPECT_EQ(sound->samples, (std::vector<float>{0.5f, 0.0f, 0.25f, -0.25f, 0.0f, -0.5f, 0.0f, -0.5f}));

  // Ogg Vorbis, 0.1 s each: 4,800 frames at 48 kHz whatever the file's rate.
  for (const char* file : {"tone_mono_22050.ogg", "tone_stereo_48000.ogg"}) {
    const std::string path = (kSounds / file).string();
    const int handle = loadSound(path.c_str());
    EXPECT_GT(handle, 0) << file;
    EXPECT_TRUE(linesAbout(path).empty()) << file;
    sound = mirage::decodeSoundFile(path, &error);
    ASSERT_TRUE(sound) << error;
    // At 22,050 Hz, 0.1 s is 2,205 frames, and 2,205 * 48,000 / 22,050 = 4,800.
    EXPECT_EQ(sound->frames, 4800) << file;
    EXPECT_EQ(sound->channels, std::string(file).find("stereo") != std::string::npos ? 2 : 1);
    float peak = 0;
    for (float v : sound->samples) peak = v > peak ? v : peak;
    EXPECT_GT(peak, 0.3f) << file;  // a tone at half volume, not silence
    // The first delete ends the handle, so the second finds nothing to delete and reports -1.
    EXPECT_EQ(deleteSound(handle), 0);
    EXPECT_EQ(deleteSound(handle), -1);
  }
}

}  // namespace
