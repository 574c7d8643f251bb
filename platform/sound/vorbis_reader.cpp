#include "platform/sound/vorbis_reader.h"

#include <cstring>
#include <memory>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace mirage {

namespace {

constexpr int kDecoderBytes = 8 << 20;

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
constexpr size_t kMaxCommentBytes = 1u << 20;

uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The comment header (the stream's second packet) as stb_vorbis will read it: its vendor and
// every comment within the packet, and at most 1 MB. stb_vorbis reserves what the counts
// claim and, when that fails, reads through the missing list and crashes.
bool commentsFit(const std::vector<uint8_t>& packet, bool whole, std::string* error) {
  if (!whole) return fail(error, "Ogg Vorbis: the comment header is larger than 1 MB");
  size_t at = 7;  // packet type and "vorbis"
  auto take = [&](size_t n) {
    if (packet.size() < at || packet.size() - at < n) return false;
    at += n;
    return true;
  };
  if (!take(4)) return fail(error, "Ogg Vorbis: the comment header is cut short");
  if (!take(le32(&packet[at - 4]))) return fail(error, "Ogg Vorbis: the vendor runs past its header");
  if (!take(4)) return fail(error, "Ogg Vorbis: the comment header is cut short");
  const uint32_t count = le32(&packet[at - 4]);
  if (count > (packet.size() - at) / 4)
    return fail(error, "Ogg Vorbis: " + std::to_string(count) + " comments claimed in a header of " +
                           std::to_string(packet.size()) + " bytes");
  for (uint32_t i = 0; i < count; ++i) {
    if (!take(4) || !take(le32(&packet[at - 4])))
      return fail(error, "Ogg Vorbis: a comment runs past its header");
  }
  return true;
}

bool pagesAreWhole(const uint8_t* data, size_t size, std::string* error) {
  size_t at = 0;
  bool ended = false;
  // The packets' bytes in order: the second packet is the comment header.
  int packet = 0;
  std::vector<uint8_t> comments;
  bool commentsWhole = false, commentsSeen = false;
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
    size_t from = at + 27 + segments;
    for (int i = 0; i < segments && packet <= 1; ++i) {
      const uint8_t lace = data[at + 27 + i];
      if (packet == 1 && comments.size() <= kMaxCommentBytes)
        comments.insert(comments.end(), data + from, data + from + lace);
      from += lace;
      if (lace < 255) {
        if (packet == 1) {
          commentsSeen = true;
          commentsWhole = comments.size() <= kMaxCommentBytes;
        }
        ++packet;
      }
    }
    ended = (data[at + 5] & 4) != 0;
    at += length;
  }
  if (!ended) return fail(error, "truncated: the stream stops before its last page");
  if (commentsSeen && !commentsFit(comments, commentsWhole, error)) return false;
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
  // Every allocation of the decoder comes from this one block: stb_vorbis forgets some of its
  // own on damaged setup headers, and this way a damaged file costs one bounded block, freed
  // here, whatever path the decoder takes.
  std::unique_ptr<char[]> memory(new char[kDecoderBytes]);
  const stb_vorbis_alloc alloc{memory.get(), kDecoderBytes};
  int code = 0;
  stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &code, &alloc);
  if (!v && code == VORBIS_outofmem)
    return fail(error, "Ogg Vorbis: its setup needs more than 8 MB of decoder memory");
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
