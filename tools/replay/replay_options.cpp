#include "replay_options.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace replay {

const char* const kUsage =
    "usage: mirage-replay --assets DIR --frames N [--seed S] [--input FILE] [--trace FILE]\n"
    "                     [--capture N:FILE.png ...]\n"
    "  --assets DIR         folder the game runs in (its assets; Log.txt is written there)\n"
    "  --frames N           frames to run; after frame N the window counts as closed\n"
    "  --seed S             seed of the random numbers (0..4294967295, default 0)\n"
    "  --input FILE         lines 'COUNT MASK [shift] [escape]': the readPad mask (hex) and\n"
    "                       the two keys held for the next COUNT frames; afterwards nothing\n"
    "  --trace FILE         one line per frame: player, wanderers and camera\n"
    "  --capture N:FILE     writes the back buffer after frame N as a PNG (repeatable)\n";

namespace {

// Whole decimal number in [low, high].
bool parseNumber(const std::string& text, long long low, long long high, long long* out) {
  if (text.empty() || text.size() > 19) return false;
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

}  // namespace

bool parseOptions(int argc, char** argv, Options* o, std::string* error) {
  bool seenSeed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      o->help = true;
      return true;
    }
    const bool known = arg == "--assets" || arg == "--frames" || arg == "--seed" ||
                       arg == "--input" || arg == "--trace" || arg == "--capture";
    if (!known) {
      *error = "unknown argument '" + arg + "'";
      return false;
    }
    if (i + 1 >= argc) {
      *error = arg + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    long long n = 0;
    if (arg == "--assets") {
      if (!o->assets.empty() || value.empty()) {
        *error = value.empty() ? "--assets needs a folder" : "--assets given twice";
        return false;
      }
      o->assets = value;
    } else if (arg == "--frames") {
      if (o->frames >= 0) {
        *error = "--frames given twice";
        return false;
      }
      if (!parseNumber(value, 0, 100000000, &n)) {
        *error = "--frames needs a whole number of frames, not '" + value + "'";
        return false;
      }
      o->frames = static_cast<int>(n);
    } else if (arg == "--seed") {
      if (seenSeed) {
        *error = "--seed given twice";
        return false;
      }
      if (!parseNumber(value, 0, 4294967295LL, &n)) {
        *error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
        return false;
      }
      seenSeed = true;
      o->seed = static_cast<uint32_t>(n);
    } else if (arg == "--input" || arg == "--trace") {
      std::string& target = arg == "--input" ? o->input : o->trace;
      if (!target.empty() || value.empty()) {
        *error = value.empty() ? arg + " needs a file name" : arg + " given twice";
        return false;
      }
      target = value;
    } else {  // --capture N:FILE
      const size_t colon = value.find(':');
      if (colon == std::string::npos || colon + 1 >= value.size() ||
          !parseNumber(value.substr(0, colon), 1, 100000000, &n)) {
        *error = "--capture needs FRAME:FILE.png with a frame from 1, not '" + value + "'";
        return false;
      }
      o->captures.push_back(Capture{static_cast<int>(n), value.substr(colon + 1)});
    }
  }
  if (o->assets.empty()) {
    *error = "--assets DIR is required";
    return false;
  }
  if (o->frames < 0) {
    *error = "--frames N is required";
    return false;
  }
  for (const Capture& c : o->captures) {
    if (c.frame > o->frames) {
      *error = "--capture frame " + std::to_string(c.frame) + " is after the last frame (" +
               std::to_string(o->frames) + ")";
      return false;
    }
  }
  return true;
}

bool readInputFile(const std::string& path, std::vector<InputSpan>* spans, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    *error = path + ": is a folder, not an input file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot open the input file";
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string count, mask, word;
    if (!(words >> count) || count[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(lineNo) + ": ";
    long long n = 0;
    if (!parseNumber(count, 1, 100000000, &n)) {
      *error = where + "COUNT must be a whole number of frames from 1, not '" + count + "'";
      return false;
    }
    InputSpan span{static_cast<int>(n), 0, false, false};
    if (!(words >> mask)) {
      *error = where + "expected 'COUNT MASK [shift] [escape]', the MASK is missing";
      return false;
    }
    if (!parseHexMask(mask, &span.mask)) {
      *error = where + "MASK must be a hexadecimal number of up to 8 digits, not '" + mask + "'";
      return false;
    }
    while (words >> word) {
      bool* key = word == "shift" ? &span.shift : word == "escape" ? &span.escape : nullptr;
      if (!key) {
        *error = where + "expected 'shift' or 'escape' after the mask, not '" + word + "'";
        return false;
      }
      if (*key) {
        *error = where + "'" + word + "' given twice";
        return false;
      }
      *key = true;
    }
    spans->push_back(span);
  }
  return true;
}

}  // namespace replay
