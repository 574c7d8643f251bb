#include "platform/core/printable.h"

#include <cstdint>
#include <cstdio>

namespace mirage {

namespace {

bool continuation(unsigned char c) {
  return c >= 0x80 && c <= 0xbf;
}

// The code point of a well-formed three-byte character.
uint32_t codePoint(std::string_view c) {
  return (uint32_t(uint8_t(c[0]) & 0x0f) << 12) | (uint32_t(uint8_t(c[1]) & 0x3f) << 6) |
         uint32_t(uint8_t(c[2]) & 0x3f);
}

// Characters that show nothing or turn the text around: printed, they hide or reorder what a
// message says (U+202E makes the rest of a line read backwards).
bool hidden(uint32_t c) {
  return (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) ||
         (c >= 0x2060 && c <= 0x206f) || c == 0xfeff;
}

// Length of the well-formed, printable UTF-8 character at text[i] (a lead byte from 0xc2), or
// 0: a truncated, overlong or surrogate sequence, or one of the C1 controls U+0080..U+009F.
size_t utf8Letter(std::string_view text, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    if (lead == 0xc2) low = 0xa0;  // U+0080..U+009F are controls
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // overlong
    if (lead == 0xed) high = 0x9f;  // surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;   // overlong
    if (lead == 0xf4) high = 0x8f;  // past U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  const unsigned char second = static_cast<unsigned char>(text[i + 1]);
  if (second < low || second > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (!continuation(static_cast<unsigned char>(text[i + k]))) return 0;
  if (length == 3 && hidden(codePoint(text.substr(i, 3)))) return 0;
  return length;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (const size_t n = c >= 0x80 ? utf8Letter(text, i) : 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    out += escaped;
    ++i;
  }
  return out;
}

std::string shortened(std::string_view word) {
  constexpr size_t kLongest = 60;
  if (word.size() <= kLongest) return std::string(word);
  size_t cut = kLongest;
  while (cut > 0 && continuation(static_cast<unsigned char>(word[cut]))) --cut;
  return std::string(word.substr(0, cut)) + "...";
}

}  // namespace mirage
