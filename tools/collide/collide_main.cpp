// mirage-collide MODEL [--grid X Y Z]: loads the model, builds its collision data over an
// X x Y x Z grid (32 8 32, as the game does, unless given) and answers one query per line of
// standard input (see collide_queries.h). A malformed line is reported on stderr as
// "error: line N: reason" and the tool goes on with the next line, then exits with 1. Bad
// arguments exit with 2, a model that does not load with 1.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "collide_queries.h"
#include "platform/platform.h"

namespace {

int usage(const char* problem) {
  std::fprintf(stderr, "mirage-collide: %s\nusage: mirage-collide MODEL [--grid X Y Z]\n", problem);
  return 2;
}

// A whole positive number that fits a grid dimension.
bool cellCount(const char* text, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 1 || v > 4096) return false;
  *out = int(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* file = nullptr;
  int grid[3] = {32, 8, 32};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--grid") {
      if (i + 3 >= argc) return usage("--grid needs three cell counts");
      for (int k = 0; k < 3; ++k) {
        if (!cellCount(argv[i + 1 + k], &grid[k])) {
          return usage("grid cell counts must be whole numbers from 1 to 4096");
        }
      }
      i += 3;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage(("unknown option " + arg).c_str());
    } else if (file) {
      return usage("only one model file is taken");
    } else {
      file = argv[i];
    }
  }
  if (!file) return usage("no model file given");

  // The loader explains a failure on stderr itself (file and reason).
  const int model = loadModel(file);
  if (model < 0) {
    std::fprintf(stderr, "mirage-collide: cannot load %s\n", file);
    return 1;
  }
  if (setupCollision(model, -1, grid[0], grid[1], grid[2]) < 0) {
    std::fprintf(stderr, "mirage-collide: cannot build collision data for %s\n", file);
    return 1;
  }

  std::string line, out, reason;
  bool badLine = false;
  for (long lineNo = 1; std::getline(std::cin, line); ++lineNo) {
    if (!mirage::answerQueryLine(model, line, &out, &reason)) {
      std::fflush(stdout);
      std::fprintf(stderr, "error: line %ld: %s\n", lineNo, reason.c_str());
      badLine = true;
      continue;
    }
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
  }
  deleteModel(model);
  return badLine ? 1 : 0;
}
