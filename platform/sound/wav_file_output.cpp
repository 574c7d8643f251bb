// The script device's sound output: every step appended to a WAV file, whose header gets its
// sizes when the file is closed.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/platform_options.h"
#include "platform/sound/sound_output.h"
#include "platform/sound/sound_state.h"
#include "platform/sound/wav_header.h"

namespace mirage {

namespace {

SoundFileWriting& writing() {
  return soundState().file;
}

// Ends the recording. errno is read for the log before fclose can change it, and the cleared
// handle turns later fileWrite and fileClose calls into no-ops.
void failed(const char* what) {
  SoundFileWriting& w = writing();
  logFailure("%s: %s (%s)", w.path.c_str(), what, std::strerror(errno));
  lastRun().soundWritten = false;
  if (w.file) std::fclose(w.file);
  w.file = nullptr;
}

bool fileOpen() {
  SoundFileWriting& w = writing();
  // A fresh state sets dataBytes back to its initial value, so a second recording does not inherit
  // the length of the first.
  w = SoundFileWriting{};
  w.path = platformOptions().soundFile;
  if (w.path.empty()) return false;
  w.file = std::fopen(w.path.c_str(), "wb");
  if (!w.file) {
    failed("cannot write the sound file");
    return false;
  }
  // Holds the place of the final header, with a data length of 0; fileClose writes the real one
  // over the same 44 bytes.
  const std::string h = wavHeader(2, kMixRate, 0);
  if (std::fwrite(h.data(), 1, h.size(), w.file) != h.size()) {
    failed("writing the sound file failed");
    return false;
  }
  logLine("sound: every step written to %s", w.path.c_str());
  return true;
}

void fileWrite(const int16_t* frames) {
  SoundFileWriting& w = writing();
  if (!w.file) return;
  // Stops short of the 4 GB a WAV file can say it holds (about six hours).
  constexpr uint32_t kStepBytes = kStepFrames * 4;
  // The header stores 36 + dataBytes in 32 bits. A step that would push this sum past 0xFFFFFFFF
  // is dropped, and the file stays open so that fileClose can still complete it.
  if (w.dataBytes > 0xFFFFFFFFu - 36 - kStepBytes) return;
  std::string bytes;
  bytes.reserve(kStepBytes);
  for (int i = 0; i < kStepFrames * 2; ++i) appendLe16(bytes, static_cast<uint16_t>(frames[i]));
  if (std::fwrite(bytes.data(), 1, kStepBytes, w.file) != kStepBytes) {
    failed("writing the sound file failed");
    return;
  }
  w.dataBytes += kStepBytes;
}

void fileClose() {
  SoundFileWriting& w = writing();
  if (!w.file) return;
  const std::string h = wavHeader(2, kMixRate, w.dataBytes);
  if (std::fseek(w.file, 0, SEEK_SET) != 0 ||
      std::fwrite(h.data(), 1, h.size(), w.file) != h.size()) {
    failed("writing the sound file failed");
    return;
  }
  FILE* file = w.file;
  // Cleared before fclose because failed() closes a handle that is still set, which would close
  // this one twice. fclose also flushes buffered samples, so its result counts as a write result.
  w.file = nullptr;
  if (std::fclose(file) != 0) failed("writing the sound file failed");
}

}  // namespace

const SoundOutput& wavFileOutput() {
  static const SoundOutput output{"sound file", fileOpen, fileClose, fileWrite};
  return output;
}

bool scriptSoundWritten() {
  return lastRun().soundWritten;
}

}  // namespace mirage
