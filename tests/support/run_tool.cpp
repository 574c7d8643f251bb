#include "support/run_tool.h"

#include <cstdio>

#include "support/portable.h"

namespace testsupport {

ToolRun runTool(const std::string& commandLine) {
  ToolRun run;
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return run;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) run.output.append(buffer, n);
  run.exitCode = exitCodeOf(pclose(p));
  return run;
}

}  // namespace testsupport
