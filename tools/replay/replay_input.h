// The input file of mirage-replay: what is held, frame by frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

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
