/*
 * Turns the command line of mirage-replay into an Options struct. Each option carries its own
 * check, which returns an empty string to accept a value or a message to refuse it. Once the
 * parser has run them, parseOptions applies the rules that involve several options at once and
 * converts the size and capture texts to numbers. Those conversions rely on the checks having
 * passed, so they must stay after the parse.
 */
#include "replay_options.h"

#include "cli/command_line.h"
#include "platform/platform_tools.h"

namespace replay {

const char* const kUsage =
    "usage: mirage-replay --assets DIR --frames N [--seed S] [--input FILE] [--trace FILE]\n"
    "                     [--capture N:FILE.png ...] [--size WxH] [--audio FILE.wav]\n"
    "                     [--no-draw]\n"
    "  --assets DIR         folder the game runs in (its assets; Log.txt is written there)\n"
    "  --frames N           frames to run; after frame N the window counts as closed\n"
    "                       (default with --input: the frames the file covers)\n"
    "  --seed S             seed of the random numbers (0..4294967295; default the input\n"
    "                       file's 'seed S' line, else 0)\n"
    "  --input FILE         lines 'COUNT MASK [shift] [escape] [turn=BITS]': the readPad\n"
    "                       mask (hex), the two keys and the camera turn (hex) held for the\n"
    "                       next COUNT frames; afterwards nothing. mirage --record writes it\n"
    "  --trace FILE         one line per frame: player, wanderers and camera\n"
    "  --capture N:FILE     writes the back buffer after frame N as a PNG (repeatable);\n"
    "                       only the frames captured are rasterised, the same pictures\n"
    "  --size WxH           the size the frames are drawn and captured at (default 640x480;\n"
    "                       64 to 8192 a side, the 4:3 picture fitted inside it)\n"
    "  --audio FILE.wav     writes the sound of every frame (48 kHz 16-bit stereo), the same\n"
    "                       bytes drawn or not and on every machine\n"
    "  --no-draw            the same frames and trace, with the draw calls not rasterised\n"
    "                       (much faster for long replays; no --capture)\n";

namespace {

// FRAME:FILE with a frame from 1 and a file whose folder exists.
toolcli::Check frameAndFile() {
  const toolcli::Check frameNumber = toolcli::wholeNumber(1, 100000000);
  const toolcli::Check file = toolcli::fileToWrite();
  // The check takes its text by reference and may rewrite it, so the number and path checks below
  // run on separate copies of the two halves.
  return [frameNumber, file](std::string& capture) -> std::string {
    // Splits at the first colon, so a path may hold more of them: 10:C:/a.png gives frame 10 and
    // path C:/a.png. The loop in parseOptions must split the same way.
    const size_t colon = capture.find(':');
    if (colon == std::string::npos || colon + 1 >= capture.size())
      return "needs FRAME:FILE.png, not '" + mirage::shortened(capture) + "'";
    std::string frame = capture.substr(0, colon), path = capture.substr(colon + 1);
    if (!frameNumber(frame).empty())
      return "needs FRAME:FILE.png with a frame from 1, not '" + mirage::shortened(capture) + "'";
    if (const std::string problem = file(path); !problem.empty()) return problem;
    // Joins the halves again so that whatever the two checks changed in them reaches the stored
    // capture.
    capture = frame + ":" + path;
    return {};
  };
}

// WxH with both sides from 64 to 8192.
toolcli::Check drawSize() {
  const toolcli::Check side = toolcli::wholeNumber(64, 8192);
  return [side](std::string& size) -> std::string {
    const size_t x = size.find('x');
    if (x == std::string::npos) return "needs WxH with sides from 64 to 8192, not '" + size + "'";
    std::string width = size.substr(0, x), height = size.substr(x + 1);
    if (!side(width).empty() || !side(height).empty())
      return "needs WxH with sides from 64 to 8192, not '" + size + "'";
    return {};
  };
}

}  // namespace

// Most options are bound straight to the fields of o, so o may already be partly filled when an
// exit code is returned; use it only after -1.
int parseOptions(int argc, char** argv, Options* o) {
  toolcli::CommandLine app{"mirage-replay"};
  std::vector<std::string> captures;
  bool noDraw = false;
  app.option("--assets", o->assets).required().check(toolcli::existingFolder());
  app.option("--frames", o->frames).check(toolcli::wholeNumber(0, 100000000));
  // Kept so that given() can be asked after the parse: a seed of 0 on the command line equals the
  // default and could not be told apart by value.
  toolcli::Option& seed =
      app.option("--seed", o->seed).check(toolcli::wholeNumber(0, 4294967295LL));
  app.option("--input", o->input).check(toolcli::existingFile());
  app.option("--trace", o->trace).check(toolcli::fileToWrite());
  app.option("--capture", captures).check(frameAndFile());
  app.option("--audio", o->audio).check(toolcli::fileToWrite());
  std::string size;
  app.option("--size", size).check(drawSize());
  app.flag("--no-draw", noDraw);
  if (const int exit = toolcli::parse(app, kUsage, argc, argv); exit >= 0) return exit;

  o->seedGiven = seed.given();
  // The check on --frames starts at 0, so a negative count here means the option was left out.
  // With an input file it stays -1.
  if (o->frames < 0 && o->input.empty())
    return toolcli::refuse(app, kUsage,
                           "--frames is required (or an --input file, whose frames it then runs)");
  o->draw = !noDraw;
  // An empty text means no --size, which leaves the defaults of Options in place.
  if (!size.empty()) {
    const size_t x = size.find('x');
    o->width = std::stoi(size.substr(0, x));
    o->height = std::stoi(size.substr(x + 1));
  }
  if (!o->draw && !captures.empty())
    return toolcli::refuse(app, kUsage, "--capture needs the frames drawn; drop --no-draw");
  for (const std::string& capture : captures) {
    const size_t colon = capture.find(':');
    const Capture c{std::stoi(capture.substr(0, colon)), capture.substr(colon + 1)};
    // Applies only when the frame count is known here: with --frames 100, a capture of frame 100
    // passes and 101 is refused. With --frames 0 every capture is refused, as captures start at
    // frame 1.
    if (o->frames >= 0 && c.frame > o->frames) {
      return toolcli::refuse(app, kUsage,
                             "--capture frame " + std::to_string(c.frame) +
                                 " is after the last frame (" + std::to_string(o->frames) + ")");
    }
    o->captures.push_back(c);
  }
  return -1;
}

}  // namespace replay
