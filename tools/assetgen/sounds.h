// The game's sounds, synthesised: a footstep, a jump, a landing and the yard's ambient loop,
// each a mono 16-bit WAV. Built from our own sine and a fixed noise sequence, so every machine
// writes the same bytes. They are made at 48 kHz and kept at the lowest rate that holds what
// they have (16 kHz for the three cues, 8 kHz for the low wind of the yard), so that the page
// downloads little; the game brings them back to 48 kHz at load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct SoundAsset {
  const char* file;
  int rate;
  std::vector<int16_t> samples;  // mono
};

std::vector<SoundAsset> buildSounds();
// A mono 16-bit PCM WAV file.
std::string formatWav(int rate, const std::vector<int16_t>& samples);

}  // namespace assetgen
