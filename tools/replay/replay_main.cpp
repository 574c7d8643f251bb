// mirage-replay: runs the real game loop on the script device for a fixed number of frames,
// with scripted input and a fixed random seed, and writes a per-frame trace and captures.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/core/random.h"
#include "platform/device/script/script_device.h"
#include "platform/gfx/gfx.h"
#include "replay_options.h"
#include "replay_trace.h"

namespace {

int usageError(const std::string& message) {
  std::fprintf(stderr, "mirage-replay: %s\n%s", message.c_str(), replay::kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  replay::Options options;
  std::string error;
  if (!replay::parseOptions(argc, argv, &options, &error)) return usageError(error);
  if (options.help) {
    std::fputs(replay::kUsage, stdout);
    return 0;
  }

  // Frame k (from 1) gets the input of the span that covers it; past the last span nothing.
  std::vector<replay::InputSpan> spans;
  if (!options.input.empty() && !replay::readInputFile(options.input, &spans, &error)) {
    std::fprintf(stderr, "mirage-replay: %s\n", error.c_str());
    return 2;
  }

  // Paths given on the command line are taken from where the tool was started, not from DIR.
  FILE* trace = nullptr;
  if (!options.trace.empty()) {
    trace = std::fopen(options.trace.c_str(), "wb");
    if (!trace) {
      std::fprintf(stderr, "mirage-replay: %s: cannot write the trace\n", options.trace.c_str());
      return 2;
    }
    replay::writeTraceHeader(trace);
  }
  for (replay::Capture& c : options.captures) c.path = std::filesystem::absolute(c.path).string();
  if (chdir(options.assets.c_str()) != 0) {
    std::fprintf(stderr, "mirage-replay: %s: cannot enter the assets folder\n",
                 options.assets.c_str());
    if (trace) std::fclose(trace);
    return 2;
  }

  size_t span = 0;
  int spanFrames = 0;  // frames of spans[span] already used
  bool captureFailed = false;
  mirage::ScriptHooks hooks;
  hooks.beforePump = [&](int frame) {
    if (frame > options.frames) {
      mirage::scriptRequestQuit();
      return;
    }
    while (span < spans.size() && spanFrames >= spans[span].count) {
      ++span;
      spanFrames = 0;
    }
    mirage::scriptReleaseAll();
    if (span < spans.size()) {
      mirage::scriptSetPad(spans[span].mask);
      mirage::scriptSetKey(KeyLeftShift, spans[span].shift);
      mirage::scriptSetKey(KeyEscape, spans[span].escape);
      ++spanFrames;
    }
  };
  hooks.afterPresent = [&](int frame) {
    if (trace) replay::writeTraceLine(trace, frame);
    for (const replay::Capture& c : options.captures) {
      if (c.frame != frame) continue;
      std::string reason;
      if (!mirage::gfxCapturePng(c.path, &reason)) {
        std::fprintf(stderr, "mirage-replay: cannot capture frame %d to %s: %s\n", frame,
                     c.path.c_str(), reason.c_str());
        captureFailed = true;
        mirage::scriptRequestQuit();
      }
    }
  };

  mirage::randomSeedOverride(options.seed);
  mirage::scriptDeviceEnable(hooks);
  const int result = GameMain();
  mirage::scriptDeviceDisable();
  mirage::randomClearSeedOverride();

  bool traceFailed = false;
  if (trace) traceFailed = std::ferror(trace) != 0 || std::fclose(trace) != 0;
  if (result < 0) {
    std::fprintf(stderr, "mirage-replay: the platform could not be opened (see %s/Log.txt)\n",
                 options.assets.c_str());
    return 1;
  }
  if (traceFailed) {
    std::fprintf(stderr, "mirage-replay: %s: writing the trace failed\n", options.trace.c_str());
    return 1;
  }
  return captureFailed ? 1 : 0;
}
