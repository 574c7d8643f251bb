// Running one of the command-line tools as a user does, from a test.
#pragma once

#include <string>

namespace testsupport {

struct ToolRun {
  int exitCode = -1;   // -1 when the tool did not exit normally (a crash shows so)
  std::string output;  // standard output and standard error together
};

// Runs the shell command line and captures what it prints.
ToolRun runTool(const std::string& commandLine);

}  // namespace testsupport
