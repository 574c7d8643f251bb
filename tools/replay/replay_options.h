// The command line of mirage-replay.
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
  int frames = -1;  // -1: as many as the input file covers
  uint32_t seed = 0;
  bool seedGiven = false;
  std::string input;
  std::string trace;
  std::string audio;  // WAV file of the replay's sound, or ""
  std::vector<Capture> captures;
  bool draw = true;
  int width = 640;  // the size drawn (--size)
  int height = 480;
};

extern const char* const kUsage;

// Parses and checks the command line: every path is checked here, before frame 1. -1 when the
// replay goes on; otherwise the exit code (0 after --help, 2 for a bad command line), the
// messages printed.
int parseOptions(int argc, char** argv, Options* options);

}  // namespace replay
