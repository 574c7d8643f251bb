#include "platform/sound/sound_data.h"

#include <cstdio>

#include "platform/core/file_kind.h"
#include "platform/sound/vorbis_reader.h"
#include "platform/sound/wav_reader.h"

namespace mirage {

namespace {

// To 48 kHz by linear interpolation between neighbouring frames. The positions are worked in
// whole numbers and the blend in float without contraction, so every machine gets the same
// samples.
std::shared_ptr<Sound> toMixRate(const Pcm16& pcm) {
  auto sound = std::make_shared<Sound>();
  const int channels = pcm.channels;
  const int64_t in = static_cast<int64_t>(pcm.samples.size()) / channels;
  const int64_t rate = pcm.rate;
  int64_t frames = in * kMixRate / rate;
  if (frames < 1) frames = 1;
  if (frames > kMaxSoundFrames) frames = kMaxSoundFrames;
  sound->channels = channels;
  sound->frames = frames;
  sound->samples.resize(static_cast<size_t>(frames * channels));
  const float scale = 1.0f / 32768.0f;
  for (int64_t i = 0; i < frames; ++i) {
    const int64_t position = i * rate;  // in 1/48000ths of a source frame
    const int64_t at = position / kMixRate;
    const int64_t next = at + 1 < in ? at + 1 : at;
    const float t = static_cast<float>(position % kMixRate) / static_cast<float>(kMixRate);
    for (int c = 0; c < channels; ++c) {
      const float a = pcm.samples[static_cast<size_t>(at * channels + c)] * scale;
      const float b = pcm.samples[static_cast<size_t>(next * channels + c)] * scale;
      const float difference = b - a;
      const float step = difference * t;
      sound->samples[static_cast<size_t>(i * channels + c)] = a + step;
    }
  }
  return sound;
}

}  // namespace

std::shared_ptr<Sound> decodeSoundMemory(const uint8_t* data, size_t size, std::string* error) {
  if (!data || size == 0) {
    if (error) *error = "empty file";
    return nullptr;
  }
  if (size > kMaxSoundFileBytes) {
    if (error) *error = "larger than 16 MB";
    return nullptr;
  }
  Pcm16 pcm;
  bool ok = false;
  if (looksLikeWav(data, size)) {
    ok = readWav(data, size, &pcm, error);
  } else if (looksLikeOgg(data, size)) {
    ok = readVorbis(data, size, &pcm, error);
  } else if (error) {
    *error = "not a WAV or Ogg Vorbis file";
  }
  if (!ok) return nullptr;
  return toMixRate(pcm);
}

std::shared_ptr<Sound> decodeSoundFile(const std::string& path, std::string* error) {
  const std::string notAFile = notARegularFile(path);
  if (!notAFile.empty()) {
    if (error) *error = notAFile;
    return nullptr;
  }
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    if (error) *error = "cannot open the file";
    return nullptr;
  }
  // Never more than the limit and one byte is read: one byte more tells the file is too large.
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got = 0;
  while (bytes.size() <= kMaxSoundFileBytes && (got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    if (error) *error = "cannot read the file";
    return nullptr;
  }
  return decodeSoundMemory(bytes.data(), bytes.size(), error);
}

}  // namespace mirage
