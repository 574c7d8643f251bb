// mirage-modelinfo FILE...: loads each model as the game would and prints what it holds.
// Exit 0 when every file loads; a bad file, or output that cannot be written, is explained on
// stderr and the exit code is 1.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_files.h"
#include "model_summary.h"
#include "platform/platform_tools.h"
#include "tools/common/printable.h"

namespace {

const char kUsage[] =
    "usage: mirage-modelinfo [--] FILE...\n"
    "  loads each .x or .mqo model as the game does and prints its frames, meshes, triangles,\n"
    "  materials, textures (loaded or missing), bones and animations; with more than one file\n"
    "  each summary starts with 'file NAME'. Exit 1 when a file does not load (the reason is\n"
    "  printed), 2 for a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  toolcli::CommandLine app{"mirage-modelinfo"};
  std::vector<std::string> files;
  app.option("FILE", files).required();
  if (const int exit = toolcli::parse(app, kUsage, argc, argv); exit >= 0) return exit;

  int status = 0;
  for (const std::string& file : files) {
    std::string error;
    const auto model = mirage::loadModelData(file, &error);
    if (!model) {
      toolcli::printError(file, error);
      status = 1;
      continue;
    }
    if (files.size() > 1) std::printf("file %s\n", toolcli::printable(file).c_str());
    std::fputs(mirage::modelSummary(*model).c_str(), stdout);
  }
  if (!toolcli::standardOutputWritten("mirage-modelinfo")) return 1;
  return status;
}
