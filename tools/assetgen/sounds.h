// The game's sounds, synthesised: a footstep, a jump, a landing and the yard's ambient loop,
// each a mono 48 kHz 16-bit WAV. Built from our own sine and a fixed noise sequence, so every
// machine writes the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct SoundAsset {
  const char* file;
  std::vector<int16_t> samples;  // mono, 48 kHz
};

std::vector<SoundAsset> buildSounds();
// A mono 48 kHz 16-bit PCM WAV file.
std::string formatWav(const std::vector<int16_t>& samples);

}  // namespace assetgen
