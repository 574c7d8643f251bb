// The input file of mirage-replay: what is held, frame by frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

// One line of the input file: for `count` frames readPad gives `mask`, the two keys are held
// as given and readCameraTurn gives `turn`.
struct InputSpan {
  int count;
  uint32_t mask;
  bool shift;
  bool escape;
  uint32_t turn;
};

struct InputFile {
  std::vector<InputSpan> spans;
  bool hasSeed = false;  // a `seed S` line (the game's --record writes one)
  uint32_t seed = 0;
  long long frames() const;  // the frames the spans cover
};

// Reads `COUNT MASK [shift] [escape] [turn=BITS]` lines (MASK and BITS in hex; blank lines
// and lines starting with '#' are skipped) and at most one `seed S` line before them. False
// with *error = "FILE:LINE: reason" on a bad line.
bool readInputFile(const std::string& path, InputFile* input, std::string* error);

}  // namespace replay
