#include "game/command_line.h"

#include <cstdio>
#include <string>

#include "game/game.h"
#include "game/trace.h"
#include "tools/common/command_line.h"

namespace {

const char* const kUsage =
    "usage: mirage [--fullscreen] [--seed S] [--record FILE] [--trace FILE] [--mute]\n"
    "              [--volume 0-100]\n"
    "  --fullscreen    start full screen (F11 or Alt+Enter switch at any time)\n"
    "  --seed S        seed of the random numbers (0..4294967295; default: the clock)\n"
    "  --record FILE   write the seed and every frame's input, for mirage-replay --input\n"
    "  --trace FILE    write the player, the wanderers and the camera after every frame, as\n"
    "                  mirage-replay --trace does\n"
    "  --mute          start with the sound off (M switches it on and off at any time)\n"
    "  --volume V      the sound's volume, 0 to 100 (default 100)\n"
    "  --version       print the version and stop\n"
    "Controls: arrows or W/A/S/D run, Z or Space jump, Shift or C with the arrows turns the\n"
    "camera (so do the mouse with its right button held and the pad's right stick), P or\n"
    "the pad's Start pause, M mutes, F11 or Alt+Enter full screen, Escape quits.\n";

}  // namespace

int GameCommandLine(int argc, char** argv) {
  CLI::App app{"", "mirage"};
  unsigned seed = 0;
  std::string record, trace;
  bool version = false, mute = false;
  int volume = 100;
  CLI::Option* seedOption =
      app.add_option("--seed", seed)->check(toolcli::wholeNumber(0, 4294967295LL));
  app.add_option("--record", record)->check(toolcli::fileToWrite());
  app.add_option("--trace", trace)->check(toolcli::fileToWrite());
  app.add_flag("--fullscreen", gGameOptions.fullscreen);
  app.add_flag("--version", version);
  app.add_flag("--mute", mute);
  app.add_option("--volume", volume)->check(toolcli::wholeNumber(0, 100));
  if (const int exit = toolcli::parse(app, kUsage, argc, argv); exit >= 0) return exit;
  if (version) {
    std::printf("mirage %s\n", MIRAGE_VERSION);
    return 0;
  }

  if (seedOption->count() > 0) setRandomSeed(seed);
  setMasterVolume(static_cast<float>(volume) / 100.0f);
  if (mute) setSoundMuted(1);
  if (!record.empty() && recordInput(record.c_str()) < 0) return 1;
  if (!trace.empty()) {
    gGameOptions.traceFile = std::fopen(trace.c_str(), "wb");
    if (!gGameOptions.traceFile) {
      toolcli::printError("mirage", trace + ": cannot write the trace");
      return 1;
    }
    TraceWriteHeader(gGameOptions.traceFile);
  }
  const int result = GameMain();
  bool traceFailed = false;
  if (gGameOptions.traceFile) {
    traceFailed = std::ferror(gGameOptions.traceFile) != 0;
    traceFailed = std::fclose(gGameOptions.traceFile) != 0 || traceFailed;
    gGameOptions.traceFile = nullptr;
    if (traceFailed) toolcli::printError("mirage", trace + ": writing the trace failed");
  }
  if (result < 0) return 1;
  return traceFailed ? 1 : 0;
}
