// Command line and input file of mirage-replay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

struct Capture {
  int frame;
  std::string path;
};

struct Options {
  std::string assets;
  int frames = -1;
  uint32_t seed = 0;
  std::string input;
  std::string trace;
  std::vector<Capture> captures;
  bool help = false;
};

extern const char* const kUsage;

// False with *error set for a bad or missing argument.
bool parseOptions(int argc, char** argv, Options* options, std::string* error);

// One line of the input file: for `count` frames readPad gives `mask`, and the two keys are
// held as given.
struct InputSpan {
  int count;
  uint32_t mask;
  bool shift;
  bool escape;
};

// Reads `COUNT MASK [shift] [escape]` lines (MASK in hex; blank lines and lines starting with
// '#' are skipped). False with *error = "FILE:LINE: reason" on a bad line.
bool readInputFile(const std::string& path, std::vector<InputSpan>* spans, std::string* error);

}  // namespace replay
