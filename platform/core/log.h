// Log.txt: one line per event (start, renderer, failed loads with file and reason, shutdown).
#pragma once

#include <cstdio>

namespace mirage {

// Log.txt while it is open: a member of the platform's state (device/platform_state.h), so the
// file is closed when the run's state goes even where no one called logClose.
struct LogFile {
  FILE* file = nullptr;  // null: lines go to stderr
  LogFile() = default;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();
};
LogFile& logFile();

// Truncates (or creates) the log in the working folder, or, when that cannot be written, in
// $XDG_STATE_HOME/mirage/ (~/.local/state/mirage/), saying so on stderr. Called by libInit.
void logOpen(const char* path = "Log.txt");
// Log.txt in the player's state folder ($XDG_STATE_HOME/mirage, else ~/.local/state/mirage;
// %LOCALAPPDATA%\mirage on Windows), stderr naming it once; the working folder's when there
// is no such folder or it cannot be written.
void logOpenInStateFolder();
void logClose();
// Drops every line from here on, Log.txt's and stderr's (the fuzz targets: a damaged model
// names thousands of textures that are not there, which would bury the fuzzer's own output).
void logQuiet();
// Appends one line (a newline is added). Before logOpen, lines go to stderr only.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a failure the player should see (a file that does not load): also on stderr.
void logFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace mirage
