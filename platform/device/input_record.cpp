/*
 * Records a game's input as text, with a run of identical frames folded into one counted line. A
 * path accepted by recorderOpen waits in the platform options until recorderStart takes it and
 * writes the header; recorderFrame then gathers runs and recorderFinish writes the last one and
 * closes the file. A failure is kept in lastRun(), apart from the recorder, whose state is reset.
 */
#include "platform/device/input_record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/platform_options.h"

namespace mirage {

namespace {

// Must run before pending is replaced or the file closed, or the gathered run is lost.
void flushPending(InputRecorder& r) {
  if (r.pendingCount > 0) std::fputs(inputLine(r.pendingCount, r.pending).c_str(), r.file);
  r.pendingCount = 0;
}

}  // namespace

// Three frames of mask 0x10 with shift and turn 2 give "3 10 shift turn=2"; the count is decimal,
// the masks hexadecimal.
std::string inputLine(int count, const FrameInput& input) {
  char line[96];
  int n = std::snprintf(line, sizeof line, "%d %x", count, input.mask);
  if (input.shift) n += std::snprintf(line + n, sizeof line - n, " shift");
  if (input.escape) n += std::snprintf(line + n, sizeof line - n, " escape");
  if (input.turn) n += std::snprintf(line + n, sizeof line - n, " turn=%x", input.turn);
  std::snprintf(line + n, sizeof line - n, "\n");
  return line;
}

bool recorderOpen(const std::string& path, std::string* error) {
  platformOptions().recordInput.clear();
  lastRun().recordingFailed = false;
  // Only checked here: the file is replaced once the game has started, so a game that cannot
  // start leaves an earlier recording as it was.
  std::FILE* probe = std::fopen(path.c_str(), "r+b");
  if (probe) {
    std::fclose(probe);
  } else if (errno != ENOENT) {
    if (error) *error = path + ": cannot write the recording (" + std::strerror(errno) + ")";
    return false;
  }
  platformOptions().recordInput = path;
  return true;
}

bool recorderFailed() {
  return lastRun().recordingFailed;
}

bool recorderActive() {
  return inputRecorder().file != nullptr;
}

void recorderStart(uint32_t seed) {
  InputRecorder& r = inputRecorder();
  r = InputRecorder{};
  // Taking the path out means a later start records nothing unless a path is set again.
  r.path = std::exchange(platformOptions().recordInput, {});
  if (r.path.empty()) return;
  // Binary: the same bytes on every system (a replay input file, no \r\n on Windows).
  r.file = std::fopen(r.path.c_str(), "wb");
  if (!r.file) {
    logFailure("%s: cannot write the recording (%s)", r.path.c_str(), std::strerror(errno));
    lastRun().recordingFailed = true;
    r = InputRecorder{};
    return;
  }
  std::fprintf(r.file, "# mirage: a game as played; mirage-replay --input FILE plays it again\n");
  std::fprintf(r.file, "seed %u\n", seed);
  logLine("recording the input to %s", r.path.c_str());
}

void recorderFrame(const FrameInput& input) {
  InputRecorder& r = inputRecorder();
  if (!r.file) return;
  ++r.frames;
  // The count check keeps a first frame equal to the default input from joining a run that does
  // not exist.
  if (r.pendingCount > 0 && input == r.pending) {
    ++r.pendingCount;
    return;
  }
  flushPending(r);
  r.pending = input;
  r.pendingCount = 1;
}

void recorderFinish() {
  platformOptions().recordInput.clear();
  InputRecorder& r = inputRecorder();
  if (!r.file) return;
  flushPending(r);
  std::fprintf(r.file, "# %lld frames\n", r.frames);
  // Read before fclose, after which the stream may not be used; fclose can fail by itself when it
  // writes out the buffer.
  const bool failed = std::ferror(r.file) != 0;
  if (std::fclose(r.file) != 0 || failed) {
    logFailure("%s: writing the recording failed", r.path.c_str());
    lastRun().recordingFailed = true;
  }
  r = InputRecorder{};
}

}  // namespace mirage
