// The 44-byte header of a 16-bit PCM WAV file, and little-endian numbers: for whoever writes
// one (the script device's sound file, the asset generator, the tests).
#pragma once

#include <cstdint>
#include <string>

namespace mirage {

inline void appendLe16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void appendLe32(std::string& s, uint32_t v) {
  appendLe16(s, v & 0xFFFF);
  appendLe16(s, v >> 16);
}

// RIFF/WAVE with a plain PCM format chunk and a data chunk of `dataBytes` to follow.
inline std::string wavHeader(int channels, int rate, uint32_t dataBytes) {
  std::string h = "RIFF";
  appendLe32(h, 36 + dataBytes);
  h += "WAVEfmt ";
  appendLe32(h, 16);
  appendLe16(h, 1);  // PCM
  appendLe16(h, static_cast<uint32_t>(channels));
  appendLe32(h, static_cast<uint32_t>(rate));
  appendLe32(h, static_cast<uint32_t>(rate * channels * 2));
  appendLe16(h, static_cast<uint32_t>(channels * 2));
  appendLe16(h, 16);
  h += "data";
  appendLe32(h, dataBytes);
  return h;
}

}  // namespace mirage
