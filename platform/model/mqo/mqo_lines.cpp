/*
 * Cuts a byte buffer into trimmed lines and raw blocks, and parses the fields of one line. Lines
 * keeps one position for both next() and raw(), so a raw block has to be fetched right after the
 * line that announces it. Views and pointers handed out point into the buffer and live no longer
 * than it. Fields moves a cursor along one such line and answers false when the text does not fit,
 * while Lines throws when a block is too long.
 */
#include "platform/model/mqo/mqo_lines.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/core/decimal.h"

namespace mirage::mqo {

namespace {
bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0;
}
std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

bool Lines::next(std::string_view* line) {
  // A last line without '\n' is still returned, and an empty line gives true with an empty view,
  // so false means only that the buffer is used up.
  if (pos_ >= size_) return false;
  const size_t start = pos_;
  while (pos_ < size_ && data_[pos_] != '\n') ++pos_;
  const size_t end = pos_;
  if (pos_ < size_) ++pos_;  // the '\n'
  ++line_;
  *line = trim(std::string_view(reinterpret_cast<const char*>(data_ + start), end - start));
  return true;
}

const uint8_t* Lines::raw(size_t n) {
  // pos_ never passes size_, so this subtraction cannot wrap, whereas pos_ + n could for a huge n.
  if (n > size_ - pos_) fail("raw data block of " + std::to_string(n) + " bytes runs past the end");
  const uint8_t* p = data_ + pos_;
  // Line numbers go on counting as an editor would show them.
  for (size_t i = 0; i < n; ++i)
    if (p[i] == '\n') ++line_;
  pos_ += n;
  return p;
}

void Fields::blanks() {
  while (i_ < s_.size() && blank(s_[i_])) ++i_;
}
bool Fields::atEnd() {
  blanks();
  return i_ >= s_.size();
}
bool Fields::peek(char c) {
  blanks();
  return i_ < s_.size() && s_[i_] == c;
}
bool Fields::take(char c) {
  if (!peek(c)) return false;
  ++i_;
  return true;
}

bool Fields::word(std::string_view* w) {
  blanks();
  const size_t b = i_;
  while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
    ++i_;
  *w = s_.substr(b, i_ - b);
  return i_ > b;
}

bool Fields::number(double* v) {
  blanks();
  size_t b = i_;
  if (b < s_.size() && s_[b] == '+') ++b;
  const char* first = s_.data() + b;
  const char* last = s_.data() + s_.size();
  double d = 0;
  const DecimalResult r = parseDecimal(first, last, &d);
  // On failure the cursor stays at the token, a '+' included, so the caller can try something else
  // there.
  if (r.end == first) return false;
  i_ = static_cast<size_t>(r.end - s_.data());
  *v = std::isfinite(d) ? d : 0;
  return true;
}

bool Fields::quoted(std::string* out) {
  if (!take('"')) return false;
  const size_t b = i_;
  while (i_ < s_.size() && s_[i_] != '"') ++i_;
  // Without a closing quote `out` keeps its old value.
  if (i_ >= s_.size()) return false;
  out->assign(s_.substr(b, i_ - b));
  ++i_;
  return true;
}

bool Fields::skipGroup() {
  bool inString = false;
  while (i_ < s_.size()) {
    const char c = s_[i_++];
    if (c == '"') inString = !inString;
    if (c == ')' && !inString) return true;
  }
  return false;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // ASCII only, as the "C" locale's tolower, without a library call per character.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool opensChunk(std::string_view line) {
  return !line.empty() && line.back() == '{';
}
bool closesChunk(std::string_view line) {
  return !line.empty() && line.front() == '}';
}

bool rawSize(std::string_view line, size_t* n) {
  if (line.empty() || line.back() != ']') return false;
  const size_t open = line.rfind('[');
  if (open == std::string_view::npos) return false;
  size_t v = 0;
  const auto r = std::from_chars(line.data() + open + 1, line.data() + line.size() - 1, v);
  // The digits must fill the brackets: "[24]" gives 24, while "[]", "[24 ]" and a number too large
  // for size_t give false.
  if (r.ec != std::errc() || r.ptr != line.data() + line.size() - 1) return false;
  *n = v;
  return true;
}

}  // namespace mirage::mqo
