// The page's view of the game's state: after each frame shown, the line the game's trace (and
// the replay tool's) has for that frame (the player, the four wanderers, the camera) is handed to
// the page as Module.mirageTrace, with the column names in Module.mirageTraceHeader; while
// Module.mirageTraceLog is an array, every line is added to it as well.
#include <emscripten.h>

#include <cstdio>

#include "game/trace.h"
#include "platform/platform_tools.h"

namespace {

EM_JS(void, setPageTrace, (const char* header, const char* line), {
  if (header) Module.mirageTraceHeader = UTF8ToString(header).trim();
  Module.mirageTrace = UTF8ToString(line).trim();
  if (Module.mirageTraceLog) Module.mirageTraceLog.push(Module.mirageTrace);
});

void traceFrame(int frame) {
  static char header[4096];
  char line[4096];
  if (frame == 1) {
    FILE* out = fmemopen(header, sizeof header, "w");
    TraceWriteHeader(out);
    std::fclose(out);
  }
  FILE* out = fmemopen(line, sizeof line, "w");
  TraceWriteLine(out, frame);
  std::fclose(out);
  setPageTrace(frame == 1 ? header : nullptr, line);
}

const bool gTraced = (mirage::webDeviceOnPresent(traceFrame), true);

}  // namespace
