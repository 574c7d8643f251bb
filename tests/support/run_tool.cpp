#include "support/run_tool.h"

#include <cstdio>

#include "support/portable.h"

namespace testsupport {

namespace {

ToolRun runOnce(const std::string& commandLine, int* rawStatus) {
  ToolRun run;
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return run;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) run.output.append(buffer, n);
  *rawStatus = pclose(p);
  run.exitCode = exitCodeOf(*rawStatus);
  return run;
}

}  // namespace

ToolRun runTool(const std::string& commandLine) {
  int rawStatus = 0;
  ToolRun run = runOnce(commandLine, &rawStatus);
  // Under Wine with many tests at once, a child now and then ends with a crash status before
  // it has printed a byte (seen once in CI: `mirage-replay --trace /no/such/folder/t.txt`
  // gave nothing and a status outside the exit codes; it passes alone every time). Such a
  // silent crash is run again, at most twice, and said on stderr; a tool that really crashes
  // crashes each time and still fails its test, and Linux runs are never repeated.
  for (int retry = 0; kWindows && retry < 2 && run.exitCode == -1 && run.output.empty();
       ++retry) {
    std::fprintf(stderr, "run-tool: no output and status 0x%08x from: %s; running it again\n",
                 static_cast<unsigned>(rawStatus), commandLine.c_str());
    run = runOnce(commandLine, &rawStatus);
  }
  return run;
}

}  // namespace testsupport
