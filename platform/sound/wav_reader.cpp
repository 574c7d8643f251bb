/*
 * Walks the chunks of a RIFF/WAVE file held in memory and copies its samples out as 16-bit values.
 * A format chunk has to come first and pass the checks on coding, sample width, channels and rate.
 * The first data chunk after it supplies the samples and ends the walk, so chunks behind it are
 * not looked at. Rejections go through fail(), which passes the reason to the caller if one is
 * wanted.
 */
#include "platform/sound/wav_reader.h"

#include <cstring>

namespace mirage {

namespace {

uint32_t le32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
  // overflow when shifted by 24.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool looksLikeWav(const uint8_t* data, size_t size) {
  return size >= 4 && std::memcmp(data, "RIFF", 4) == 0;
}

bool readWav(const uint8_t* data, size_t size, Pcm16* out, std::string* error) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return fail(error, "not a WAV file (no RIFF/WAVE header)");
  bool haveFormat = false;
  int channels = 0, rate = 0;
  size_t at = 12;
  // Chunks in file order; a chunk of odd size is followed by a pad byte.
  while (at < size) {
    if (size - at < 8) return fail(error, "truncated: a chunk header is cut short");
    const uint8_t* chunk = data + at;
    const uint32_t length = le32(chunk + 4);
    const size_t left = size - at - 8;
    const bool isData = std::memcmp(chunk, "data", 4) == 0;
    // Comparing with the bytes left avoids a sum that could wrap, and keeps the reads of the
    // chunk's content inside the buffer.
    if (length > left) {
      const std::string name(reinterpret_cast<const char*>(chunk), 4);
      return fail(error, "truncated: the '" + name + "' chunk declares " + std::to_string(length) +
                             " bytes, " + std::to_string(left) + " remain");
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) return fail(error, "the format chunk is too short");
      const uint8_t* f = chunk + 8;
      uint16_t format = le16(f);
      channels = le16(f + 2);
      // Capped because a larger value would not fit an int; the range check below then rejects it.
      rate = static_cast<int>(le32(f + 4) > 0x7FFFFFFF ? 0x7FFFFFFF : le32(f + 4));
      const uint16_t bits = le16(f + 14);
      if (format == kFormatExtensible && length >= 40) {
        // The sub-format's first two bytes are the plain format code.
        format = le16(f + 24);
      }
      if (format != kFormatPcm)
        return fail(error, "format code " + std::to_string(format) + " (only PCM is read)");
      if (bits != 16)
        return fail(error, std::to_string(bits) + "-bit samples (only 16-bit PCM is read)");
      if (channels == 0) return fail(error, "zero channels");
      if (channels > 2)
        return fail(error, std::to_string(channels) + " channels (only mono and stereo)");
      if (rate < kMinSoundRate || rate > kMaxSoundRate)
        return fail(error, "sample rate " + std::to_string(rate) + " Hz (8000 to 192000 are read)");
      haveFormat = true;
    } else if (isData) {
      if (!haveFormat) return fail(error, "the data chunk comes before the format chunk");
      const size_t frameBytes = static_cast<size_t>(channels) * 2;
      // Whole frames only: 10 bytes of stereo give 10 / 4 = 2 frames, and the last 2 bytes are
      // ignored. The format checks have ruled out zero channels, so the division is defined.
      const size_t frames = length / frameBytes;
      // The length at 48 kHz, before anything is reserved.
      if (static_cast<int64_t>(frames) / rate > kMaxSoundFrames / kMixRate)
        return fail(error, "longer than 60 seconds");
      // From here on the caller's object is overwritten, even when the empty data chunk below
      // makes the result false.
      out->channels = channels;
      out->rate = rate;
      out->samples.resize(frames * channels);
      const uint8_t* p = chunk + 8;
      for (size_t i = 0; i < out->samples.size(); ++i)
        out->samples[i] = static_cast<int16_t>(le16(p + 2 * i));
      if (frames == 0) return fail(error, "no samples in the data chunk");
      return true;
    }
    // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. If the last pad byte is absent, the position
    // passes the end and the loop stops normally.
    at += 8 + static_cast<size_t>(length) + (length & 1);
  }
  return fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

}  // namespace mirage
