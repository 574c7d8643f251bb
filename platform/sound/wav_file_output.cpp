// The script device's sound output: every step appended to a WAV file, whose header gets its
// sizes when the file is closed.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/platform_options.h"
#include "platform/sound/sound_output.h"
#include "platform/sound/wav_header.h"

namespace mirage {

namespace {

std::string gPath;  // the file being written, as chosen at libInit
FILE* gFile = nullptr;
uint32_t gDataBytes = 0;
bool gWritten = true;

void failed(const char* what) {
  logFailure("%s: %s (%s)", gPath.c_str(), what, std::strerror(errno));
  gWritten = false;
  if (gFile) std::fclose(gFile);
  gFile = nullptr;
}

bool fileOpen() {
  gDataBytes = 0;
  gPath = platformOptions().soundFile;
  if (gPath.empty()) return false;
  gWritten = true;
  gFile = std::fopen(gPath.c_str(), "wb");
  if (!gFile) {
    failed("cannot write the sound file");
    return false;
  }
  const std::string h = wavHeader(2, kMixRate, 0);
  if (std::fwrite(h.data(), 1, h.size(), gFile) != h.size()) {
    failed("writing the sound file failed");
    return false;
  }
  logLine("sound: every step written to %s", gPath.c_str());
  return true;
}

void fileWrite(const int16_t* frames) {
  if (!gFile) return;
  // Stops short of the 4 GB a WAV file can say it holds (about six hours).
  constexpr uint32_t kStepBytes = kStepFrames * 4;
  if (gDataBytes > 0xFFFFFFFFu - 36 - kStepBytes) return;
  std::string bytes;
  bytes.reserve(kStepBytes);
  for (int i = 0; i < kStepFrames * 2; ++i) appendLe16(bytes, static_cast<uint16_t>(frames[i]));
  if (std::fwrite(bytes.data(), 1, kStepBytes, gFile) != kStepBytes) {
    failed("writing the sound file failed");
    return;
  }
  gDataBytes += kStepBytes;
}

void fileClose() {
  if (!gFile) return;
  const std::string h = wavHeader(2, kMixRate, gDataBytes);
  if (std::fseek(gFile, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), gFile) != h.size()) {
    failed("writing the sound file failed");
    return;
  }
  if (std::fclose(gFile) != 0) {
    gFile = nullptr;
    failed("writing the sound file failed");
    return;
  }
  gFile = nullptr;
}

}  // namespace

const SoundOutput& wavFileOutput() {
  static const SoundOutput output{"sound file", fileOpen, fileClose, fileWrite};
  return output;
}

bool scriptSoundWritten() {
  return gWritten;
}

}  // namespace mirage
