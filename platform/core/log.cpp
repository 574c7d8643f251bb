#include "platform/core/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/platform_options.h"
#include "platform/core/printable.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mirage {

LogFile::~LogFile() {
  if (file) std::fclose(file);
}

namespace {

#ifdef __EMSCRIPTEN__
// In a web page Log.txt lives in the page's own memory file system, where no one reads it: each
// line also goes to the page (its console; a failure also to its message).
EM_JS(void, echoToPage, (const char* line, bool failure), {
  if (typeof Module.onLogLine === 'function') Module.onLogLine(UTF8ToString(line), !!failure);
});
#else
void echoToPage(const char*, bool) {}
#endif

// The per-user state folder: $XDG_STATE_HOME/mirage, else ~/.local/state/mirage; on Windows
// %LOCALAPPDATA%\mirage.
std::filesystem::path stateFolder() {
#ifdef _WIN32
  const char* local = std::getenv("LOCALAPPDATA");
  if (local && local[0]) return std::filesystem::path(local) / "mirage";
  return {};
#endif
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::filesystem::path(state) / "mirage";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::filesystem::path(home) / ".local" / "state" / "mirage";
  return {};
}

}  // namespace

void logOpen(const char* path) {
  logClose();
  FILE*& log = logFile().file;
  log = std::fopen(path, "w");
  if (log) return;
  const std::string reason = std::strerror(errno);
  // A folder we cannot write to (an installed game started in /) still keeps its log: in
  // the player's state folder, and the terminal says where.
  const std::filesystem::path folder = stateFolder();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path instead = folder / std::filesystem::path(path).filename();
    log = std::fopen(instead.string().c_str(), "w");
    if (log) {
      std::fprintf(stderr, "mirage: cannot write %s here (%s); the log is %s\n", path,
                   reason.c_str(), instead.string().c_str());
      return;
    }
  }
  std::fprintf(stderr, "mirage: cannot write %s (%s); logging here instead\n", path,
               reason.c_str());
}

void logOpenInStateFolder() {
  logClose();
  FILE*& log = logFile().file;
  const std::filesystem::path folder = stateFolder();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / "Log.txt";
    log = std::fopen(path.string().c_str(), "w");
    if (log) {
      std::fprintf(stderr, "mirage: the log is %s\n", path.string().c_str());
      return;
    }
  }
  logOpen();
}

void logClose() {
  FILE*& log = logFile().file;
  if (log) std::fclose(log);
  log = nullptr;
}

namespace {

void writeLine(const char* format, va_list args, bool alsoStderr) {
  if (platformOptions().logQuiet) return;
  char buffer[2048];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  // A line may quote a file's own bytes (a bad token, a name): shown escaped, never raw.
  const std::string line = printable(buffer);
  FILE* log = logFile().file;
  FILE* out = log ? log : stderr;
  std::fprintf(out, "%s\n", line.c_str());
  std::fflush(out);
  if (alsoStderr && out != stderr) std::fprintf(stderr, "mirage: %s\n", line.c_str());
  echoToPage(buffer, alsoStderr);
}

}  // namespace

void logQuiet() {
  logClose();
  platformOptions().logQuiet = true;
}

void logLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLine(format, args, false);
  va_end(args);
}

void logFailure(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLine(format, args, true);
  va_end(args);
}

}  // namespace mirage
