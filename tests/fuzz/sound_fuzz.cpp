// fuzz-sound: sound files (WAV, Ogg Vorbis) through the decoder loadSound uses.
#include <cstddef>
#include <cstdint>

#include "model_fuzz_support.h"
#include "platform/sound/sound_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mirage::fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::shared_ptr<mirage::Sound> sound = mirage::decodeSoundMemory(data, size, &error);
  if (sound) {
    // Every frame the mixer may read is there, and within the limits.
    if (sound->channels < 1 || sound->channels > 2) __builtin_trap();
    if (sound->frames < 1 || sound->frames > mirage::kMaxSoundFrames) __builtin_trap();
    if (sound->samples.size() != static_cast<size_t>(sound->frames) * sound->channels) __builtin_trap();
    volatile float sum = 0;
    for (size_t i = 0; i < sound->samples.size(); i += 97) sum = sum + sound->samples[i];
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
