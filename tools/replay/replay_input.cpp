#include "replay_input.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform_tools.h"

namespace replay {

namespace {

// Whole decimal number in [low, high] (at most 18 digits, so it always fits a long long).
bool parseNumber(const std::string& text, long long low, long long high, long long* out) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const long long v = std::stoll(text);
  if (v < low || v > high) return false;
  *out = v;
  return true;
}

bool parseHexMask(std::string text, uint32_t* out) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text = text.substr(2);
  if (text.empty() || text.size() > 8) return false;
  uint32_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  *out = v;
  return true;
}

// An input line is a few words; the longest sensible one is far shorter than this.
constexpr size_t kMaxLineBytes = 4096;
constexpr long long kMaxLines = 10000000;

// The next line without its newline, reading at most kMaxLineBytes + 1 bytes of it (the rest
// of a longer line is left unread). False at the end of the input.
bool readLine(std::istream& in, std::string* line) {
  line->clear();
  std::streambuf* buffer = in.rdbuf();
  int c = buffer->sbumpc();
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof() && c != '\n') {
    line->push_back(static_cast<char>(c));
    if (line->size() > kMaxLineBytes) break;
    c = buffer->sbumpc();
  }
  return true;
}

}  // namespace

long long InputFile::frames() const {
  long long n = 0;
  for (const InputSpan& s : spans) n += s.count;
  return n;
}

bool readInputFile(const std::string& path, InputFile* input, std::string* error) {
  std::vector<InputSpan>* spans = &input->spans;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    *error = path + ": is a folder, not an input file";
    return false;
  }
  // A device (/dev/zero, NUL) never ends and is refused, as the loaders refuse one. A pipe is
  // allowed: feeding a generated input straight into the replay is what the option is for; the
  // bounds on a line and on the lines keep an endless one from filling the memory.
  if (!mirage::notARegularFile(path).empty() && !std::filesystem::is_fifo(path, ec)) {
    *error = path + ": not a regular file, not an input file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot open the input file";
    return false;
  }
  std::string line;
  long long lineNo = 0;
  while (readLine(in, &line)) {
    ++lineNo;
    if (line.size() > kMaxLineBytes) {
      *error = path + ":" + std::to_string(lineNo) + ": longer than " +
               std::to_string(kMaxLineBytes) + " bytes, not an input line";
      return false;
    }
    if (lineNo > kMaxLines) {
      *error = path + ": more than " + std::to_string(kMaxLines) + " lines";
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Some editors begin a UTF-8 text with an invisible byte order mark.
    if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    std::istringstream words(line);
    std::string count, mask, word;
    if (!(words >> count) || count[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(lineNo) + ": ";
    long long n = 0;
    if (count == "seed") {
      std::string value, extra;
      if (input->hasSeed || !spans->empty()) {
        *error = where + "one 'seed S' line, before the input lines";
        return false;
      }
      if (!(words >> value) || !parseNumber(value, 0, 4294967295LL, &n) || (words >> extra)) {
        *error = where + "expected 'seed S' with S from 0 to 4294967295";
        return false;
      }
      input->hasSeed = true;
      input->seed = static_cast<uint32_t>(n);
      continue;
    }
    if (!parseNumber(count, 1, 100000000, &n)) {
      *error = where + "COUNT must be a whole number of frames from 1, not '" +
               mirage::shortened(count) + "'";
      return false;
    }
    InputSpan span{static_cast<int>(n), 0, false, false, 0};
    if (!(words >> mask)) {
      *error = where + "expected 'COUNT MASK [shift] [escape] [turn=BITS]', the MASK is missing";
      return false;
    }
    if (!parseHexMask(mask, &span.mask)) {
      *error = where + "MASK must be a hexadecimal number of up to 8 digits, not '" +
               mirage::shortened(mask) + "'";
      return false;
    }
    bool turnGiven = false;
    while (words >> word) {
      if (word.rfind("turn=", 0) == 0) {
        if (turnGiven || !parseHexMask(word.substr(5), &span.turn) ||
            (span.turn & ~uint32_t{PadDirections})) {
          *error = where +
                   "expected one 'turn=BITS' with BITS the camera turn (hex, 0 to f), not '" +
                   mirage::shortened(word) + "'";
          return false;
        }
        turnGiven = true;
        continue;
      }
      bool* key = word == "shift" ? &span.shift : word == "escape" ? &span.escape : nullptr;
      if (!key) {
        *error = where + "expected 'shift', 'escape' or 'turn=BITS' after the mask, not '" +
                 mirage::shortened(word) + "'";
        return false;
      }
      if (*key) {
        *error = where + "'" + mirage::shortened(word) + "' given twice";
        return false;
      }
      *key = true;
    }
    spans->push_back(span);
  }
  return true;
}

}  // namespace replay
