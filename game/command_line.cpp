/*
 * Runs the game from its command line to its exit code. Options are parsed into locals or
 * gGameOptions, the chosen ones are applied, and only then does the game start, loop over its
 * frames and shut down. The trace file is opened after startup and closed after shutdown, so a
 * late write error still reaches the exit code. A refused command line gives 2, a failed start or
 * output file 1.
 */
#include "game/command_line.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_files.h"
#include "game/game.h"
#include "game/trace.h"

namespace {

// The ranges and defaults here are plain text that repeats the checks in GameCommandLine, such as
// 0 to 100 for the volume; change both together.
const char* const kUsage =
    "usage: mirage [--fullscreen] [--resolution R] [--no-marker] [--no-settings] [--seed S]\n"
    "              [--record FILE] [--trace FILE] [--mute] [--volume 0-100]\n"
    "  --fullscreen    start full screen (F11 or Alt+Enter switch at any time)\n"
    "  --resolution R  how large the picture is drawn: auto (the window's size, or 640x480\n"
    "                  on a software renderer; the default), native (the window's size),\n"
    "                  WxH, or N% of 640x480 (10% to 400%); default: the settings'\n"
    "                  resolution, else auto\n"
    "  --no-marker     no ring under the player's feet\n"
    "  --no-settings   start from the default settings and keep none (the window's place\n"
    "                  and size, full screen, the resolution, the ring, the volume and\n"
    "                  mute, the key bindings: see the README)\n"
    "  --seed S        seed of the random numbers (0..4294967295; default: the clock)\n"
    "  --record FILE   write the seed and every frame's input, for mirage-replay --input\n"
    "  --trace FILE    write the player, the wanderers and the camera after every frame, as\n"
    "                  mirage-replay --trace does\n"
    "  --mute          start with the sound off (M switches it on and off at any time, and\n"
    "                  the settings keep what M chose)\n"
    "  --volume V      the sound's volume, 0 to 100 (default: the settings' volume, or 100)\n"
    "  --version       print the version and stop\n"
    "Controls: arrows or W/A/S/D run, Z or Space jump, Shift or C with the arrows turns the\n"
    "camera (so do the mouse with its right button held and the pad's right stick), P or\n"
    "the pad's Start pause, M mutes, F11 or Alt+Enter full screen, F1 or H the help card, F3\n"
    "the steps and pictures a second, Escape quits.\n";

}  // namespace

int GameCommandLine(int argc, char** argv) {
  toolcli::CommandLine app{"mirage"};
  unsigned seed = 0;
  std::string record, trace;
  bool version = false, mute = false;
  int volume = 100;
  // The option is kept because the value alone cannot tell --seed 0 from no seed at all; given()
  // can. The upper bound is the largest 32-bit unsigned number, so an accepted seed fits the
  // variable.
  toolcli::Option& seedOption =
      app.option("--seed", seed).check(toolcli::wholeNumber(0, 4294967295LL));
  app.option("--record", record).check(toolcli::fileToWrite());
  app.option("--trace", trace).check(toolcli::fileToWrite());
  app.flag("--fullscreen", gGameOptions.fullscreen);
  bool noMarker = false, noSettings = false;
  app.flag("--no-marker", noMarker);
  app.flag("--no-settings", noSettings);
  std::string resolution;
  app.option("--resolution", resolution)
      .check([](std::string& rule) -> std::string {
        // The check does the work as well: setResolution takes the rule during the parse, which is
        // why the string is not used afterwards. An empty result accepts the value.
        if (setResolution(rule.c_str()) == 0) return {};
        return "needs auto, native, WxH or N%, not '" + rule + "'";
      });
  app.flag("--version", version);
  app.flag("--mute", mute);
  // Kept for the same reason as the seed: --volume 100 must override the settings, while the
  // default 100 must not. The percentage is divided as a float, so 35 becomes 0.35 and not 0.
  toolcli::Option& volumeOption =
      app.option("--volume", volume).check(toolcli::wholeNumber(0, 100));
  // 0 also ends the run, since --help returns it; only -1 goes on.
  if (const int exit = toolcli::parse(app, kUsage, argc, argv); exit >= 0) return exit;
  // Tested after the parse, so a bad option beside --version still ends with 2.
  if (version) {
    std::printf("mirage %s\n", MIRAGE_VERSION);
    return 0;
  }

  if (noMarker) gGameOptions.marker = false;
  if (noSettings) useSettings(0);
  if (seedOption.given()) setRandomSeed(seed);
  // Chosen here, before the start, they win over the player's settings for this run.
  if (volumeOption.given()) setMasterVolume(static_cast<float>(volume) / 100.0f);
  if (mute) setSoundMuted(1);
  std::vector<toolcli::NamedFile> files;
  if (!record.empty()) files.push_back({"--record", record, true});
  if (!trace.empty()) files.push_back({"--trace", trace, true});
  // With --record run.bin --trace ./run.bin both names lead to one file, and the run is refused
  // with 2 before either is opened here.
  if (const std::string clash = toolcli::sameFileClash(files); !clash.empty()) {
    return toolcli::refuse(app, kUsage, clash);
  }
  // Nothing has been started yet, so this failure returns without GameShutdown.
  if (!record.empty() && recordInput(record.c_str()) < 0) return 1;
  // The output files are replaced only once the game has started: a game that cannot start
  // (no display) leaves them as they were.
  if (GameStartup() < 0) return 1;
  // Binary mode keeps the line ends the same on every platform. From here on the game is running,
  // so a failed open has to shut it down before returning.
  if (!trace.empty()) {
    gGameOptions.traceFile = std::fopen(trace.c_str(), "wb");
    if (!gGameOptions.traceFile) {
      toolcli::printError("mirage", trace + ": cannot write the trace");
      GameShutdown();
      return 1;
    }
    TraceWriteHeader(gGameOptions.traceFile);
  }
  // GameFrame does all the work in the condition; the loop ends when it returns zero.
  while (GameFrame()) {
  }
  GameShutdown();
  bool traceFailed = false;
  if (gGameOptions.traceFile) {
    // Buffered data may only meet a full disk at the close, so its result counts as a write
    // failure too. The pointer is cleared because the stream no longer exists.
    traceFailed = !toolcli::closeWritten(gGameOptions.traceFile);
    gGameOptions.traceFile = nullptr;
    if (traceFailed) toolcli::printError("mirage", trace + ": writing the trace failed");
  }
  // Either failed output gives 1, even though the game itself ran to its end.
  return traceFailed || recordInputFailed() != 0 ? 1 : 0;
}
