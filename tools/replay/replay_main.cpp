// mirage-replay: runs the real game loop on the script device for a fixed number of frames,
// with scripted input and a fixed random seed, and writes a per-frame trace and captures.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_files.h"
#include "game/game.h"
#include "game/trace.h"
#include "platform/platform_tools.h"
#include "replay_input.h"
#include "replay_options.h"

namespace {

void fail(const std::string& message) { toolcli::printError("mirage-replay", message); }

}  // namespace

int main(int argc, char** argv) {
  replay::Options options;
  if (const int exit = replay::parseOptions(argc, argv, &options); exit >= 0) return exit;
  std::string error;
  // No output may overwrite the input or another output (say --trace F --input F).
  std::vector<toolcli::NamedFile> files;
  if (!options.input.empty()) files.push_back({"--input", options.input, false});
  if (!options.trace.empty()) files.push_back({"--trace", options.trace, true});
  for (const replay::Capture& c : options.captures) files.push_back({"--capture", c.path, true});
  if (!options.audio.empty()) files.push_back({"--audio", options.audio, true});
  if (const std::string clash = toolcli::sameFileClash(files); !clash.empty()) {
    fail(clash);
    return 2;
  }

  // Frame k (from 1) gets the input of the span that covers it; past the last span nothing.
  replay::InputFile input;
  if (!options.input.empty() && !replay::readInputFile(options.input, &input, &error)) {
    fail(error);
    return 2;
  }
  const std::vector<replay::InputSpan>& spans = input.spans;
  if (!options.seedGiven && input.hasSeed) options.seed = input.seed;
  if (options.frames < 0) {
    if (input.frames() > 100000000) {
      fail(options.input + ": covers more than 100000000 frames; give --frames");
      return 2;
    }
    options.frames = static_cast<int>(input.frames());
    for (const replay::Capture& c : options.captures) {
      if (c.frame > options.frames) {
        fail("--capture frame " + std::to_string(c.frame) + " is after the last frame of " +
             options.input + " (" + std::to_string(options.frames) + ")");
        return 2;
      }
    }
  }

  // Paths given on the command line are taken from where the tool was started, not from DIR.
  const std::string tracePath =
      options.trace.empty() ? "" : std::filesystem::absolute(options.trace).string();
  for (replay::Capture& c : options.captures) c.path = std::filesystem::absolute(c.path).string();
  if (!options.audio.empty()) options.audio = std::filesystem::absolute(options.audio).string();
  std::error_code entered;
  std::filesystem::current_path(options.assets, entered);
  if (entered) {
    fail(options.assets + ": cannot enter the assets folder");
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
    // A run that captures rasterises only the frames it captures: a frame's picture is made
    // from that frame's state alone, which is the same drawn or not, and on a software
    // renderer the pictures are nearly all of the time.
    if (options.draw && !options.captures.empty()) {
      mirage::platformOptions().rasterising =
          std::any_of(options.captures.begin(), options.captures.end(),
                      [frame](const replay::Capture& c) { return c.frame == frame; });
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
      mirage::scriptSetCameraTurn(spans[span].turn);
      ++spanFrames;
    }
  };
  hooks.afterPresent = [&](int frame) {
    for (const replay::Capture& c : options.captures) {
      if (c.frame != frame) continue;
      std::string reason;
      if (!mirage::gfxCapturePng(c.path, &reason)) {
        fail("cannot capture frame " + std::to_string(frame) + " to " + c.path + ": " + reason);
        captureFailed = true;
        mirage::scriptRequestQuit();
      }
    }
  };

  mirage::platformOptions().seed = options.seed;
  mirage::platformOptions().rasterising = options.draw;
  mirage::scriptDeviceEnable(hooks);
  mirage::scriptSetDrawableSize(options.width, options.height);
  mirage::platformOptions().soundFile = options.audio;
  auto stop = [] { mirage::platformOptions() = {}; };
  if (GameStartup() < 0) {
    stop();
    fail("the platform could not be opened (see " + options.assets + "/Log.txt)");
    return 1;
  }
  // The trace is replaced only once the run has started.
  FILE* trace = nullptr;
  if (!tracePath.empty()) {
    trace = std::fopen(tracePath.c_str(), "wb");
    if (!trace) {
      GameShutdown();
      stop();
      fail(options.trace + ": cannot write the trace");
      return 2;
    }
    TraceWriteHeader(trace);
  }
  gGameOptions.traceFile = trace;
  while (GameFrame()) {
  }
  GameShutdown();
  gGameOptions.traceFile = nullptr;
  stop();

  if (trace && !toolcli::closeWritten(trace)) {
    fail(options.trace + ": writing the trace failed");
    return 1;
  }
  if (!mirage::scriptSoundWritten()) {
    fail(options.audio + ": writing the sound failed");
    return 1;
  }
  return captureFailed ? 1 : 0;
}
