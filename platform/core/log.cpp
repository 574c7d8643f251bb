#include "platform/core/log.h"

#include <cstdarg>
#include <cstdio>

namespace mirage {

namespace {
FILE* gLogFile = nullptr;
}

void logOpen(const char* path) {
  logClose();
  gLogFile = std::fopen(path, "w");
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
