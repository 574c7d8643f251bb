#include "platform/core/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace mirage {

namespace {
FILE* gLogFile = nullptr;
}

void logOpen(const char* path) {
  logClose();
  gLogFile = std::fopen(path, "w");
  // A folder we cannot write to still gets a game: the lines go to the terminal instead.
  if (!gLogFile)
    std::fprintf(stderr, "%s: cannot write the log (%s); logging here instead\n", path,
                 std::strerror(errno));
}

void logClose() {
  if (gLogFile) std::fclose(gLogFile);
  gLogFile = nullptr;
}

void logLine(const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  FILE* out = gLogFile ? gLogFile : stderr;
  std::fprintf(out, "%s\n", buffer);
  std::fflush(out);
}

}  // namespace mirage
