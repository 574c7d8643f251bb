// A decoded sound as the mixer plays it: 48 kHz, mono or stereo, samples as floats in [-1, 1)
// (a 16-bit sample s is s / 32768, exactly).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirage {

constexpr int kMixRate = 48000;
constexpr int kStepFrames = kMixRate / 60;  // one game step: 800 frames
constexpr int kMaxVoices = 32;
// What a sound file may be: its size on disk and, decoded, its length.
constexpr size_t kMaxSoundFileBytes = 16u << 20;
constexpr int64_t kMaxSoundFrames = int64_t{kMixRate} * 60;
// The sample rates a file may have (they are converted to 48 kHz at load).
constexpr int kMinSoundRate = 8000;
constexpr int kMaxSoundRate = 192000;

struct Sound {
  int channels = 1;            // 1 or 2
  int64_t frames = 0;          // frames at 48 kHz
  std::vector<float> samples;  // frames * channels, interleaved left, right
};

// 16-bit samples of a file as read, before the rate is converted.
struct Pcm16 {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved
};

// The file's bytes as a sound, or null with the reason ("truncated: ...").
std::shared_ptr<Sound> decodeSoundMemory(const uint8_t* data, size_t size, std::string* error);
// Reads the file (a regular file of at most kMaxSoundFileBytes) and decodes it.
std::shared_ptr<Sound> decodeSoundFile(const std::string& path, std::string* error);

}  // namespace mirage
