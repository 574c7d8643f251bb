#include "platform/sound/vorbis_reader.h"

#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace mirage {

namespace {

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// stb_vorbis's error codes in words.
std::string vorbisError(int code) {
  switch (code) {
    case VORBIS_outofmem: return "out of memory";
    case VORBIS_unexpected_eof: return "truncated";
    case VORBIS_invalid_setup: return "bad setup header";
    case VORBIS_invalid_stream: return "bad stream";
    case VORBIS_missing_capture_pattern: return "no Ogg page where one should be";
    case VORBIS_invalid_stream_structure_version: return "unknown Ogg stream version";
    case VORBIS_continued_packet_flag_invalid: return "bad packet continuation";
    case VORBIS_incorrect_stream_serial_number: return "pages of another stream";
    case VORBIS_invalid_first_page: return "the first page is not a Vorbis header";
    case VORBIS_bad_packet_type: return "bad packet type";
    case VORBIS_cant_find_last_page: return "no last page";
    case VORBIS_seek_failed: return "seek failed";
    case VORBIS_ogg_skeleton_not_supported: return "an Ogg skeleton stream (not read)";
    case VORBIS_too_many_channels: return "too many channels";
    default: return "not a readable Vorbis stream (error " + std::to_string(code) + ")";
  }
}

// Every Ogg page is whole and the last one ends the stream. stb_vorbis decodes what a cut-short
// file has and says nothing, so a truncated file would play as a shorter sound.
bool pagesAreWhole(const uint8_t* data, size_t size, std::string* error) {
  size_t at = 0;
  bool ended = false;
  while (at < size) {
    if (size - at < 27)
      return fail(error, "truncated: the Ogg page at offset " + std::to_string(at) + " is cut short");
    if (std::memcmp(data + at, "OggS", 4) != 0)
      return fail(error, "not an Ogg page at offset " + std::to_string(at));
    const uint8_t segments = data[at + 26];
    if (size - at - 27 < segments)
      return fail(error, "truncated: the Ogg page at offset " + std::to_string(at) + " is cut short");
    size_t body = 0;
    for (int i = 0; i < segments; ++i) body += data[at + 27 + i];
    const size_t length = 27 + size_t{segments} + body;
    if (size - at < length)
      return fail(error, "truncated: the Ogg page at offset " + std::to_string(at) + " needs " +
                             std::to_string(length) + " bytes, " + std::to_string(size - at) +
                             " remain");
    ended = (data[at + 5] & 4) != 0;
    at += length;
  }
  if (!ended) return fail(error, "truncated: the stream stops before its last page");
  return true;
}

struct Closer {
  stb_vorbis* v;
  ~Closer() { stb_vorbis_close(v); }
};

}  // namespace

bool looksLikeOgg(const uint8_t* data, size_t size) {
  return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

bool readVorbis(const uint8_t* data, size_t size, Pcm16* out, std::string* error) {
  if (size > kMaxSoundFileBytes) return fail(error, "larger than 16 MB");
  if (!pagesAreWhole(data, size, error)) return false;
  int code = 0;
  stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &code, nullptr);
  if (!v) return fail(error, "Ogg Vorbis: " + vorbisError(code));
  const Closer closer{v};
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels <= 0) return fail(error, "zero channels");
  if (info.channels > 2)
    return fail(error, std::to_string(info.channels) + " channels (only mono and stereo)");
  const int64_t rate = info.sample_rate;
  if (rate < kMinSoundRate || rate > kMaxSoundRate)
    return fail(error, "sample rate " + std::to_string(rate) + " Hz (8000 to 192000 are read)");
  const int64_t limit = rate * (kMaxSoundFrames / kMixRate);
  out->channels = info.channels;
  out->rate = static_cast<int>(rate);
  out->samples.clear();
  short chunk[4096];
  for (;;) {
    const int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk, 4096);
    if (frames <= 0) break;
    out->samples.insert(out->samples.end(), chunk, chunk + frames * info.channels);
    if (static_cast<int64_t>(out->samples.size()) / info.channels > limit)
      return fail(error, "longer than 60 seconds");
  }
  const int last = stb_vorbis_get_error(v);
  if (last != VORBIS__no_error && last != VORBIS_unexpected_eof)
    return fail(error, "Ogg Vorbis: " + vorbisError(last));
  if (out->samples.empty()) return fail(error, "Ogg Vorbis: no samples");
  return true;
}

}  // namespace mirage
