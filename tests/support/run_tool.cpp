#include "support/run_tool.h"

#include <sys/wait.h>

#include <cstdio>

namespace testsupport {

ToolRun runTool(const std::string& commandLine) {
  ToolRun run;
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return run;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) run.output.append(buffer, n);
  const int status = pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testsupport
