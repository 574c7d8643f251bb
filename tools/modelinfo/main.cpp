// mirage-modelinfo FILE...: loads each model as the game would and prints what it holds.
// Exit 0 when every file loads; a bad file is explained on stderr and the exit code is 1.
#include <cstdio>

#include "model_summary.h"
#include "platform/model/model_data.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mirage-modelinfo FILE...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "mirage-modelinfo: unknown option %s\nusage: mirage-modelinfo FILE...\n",
                   argv[i]);
      return 2;
    }
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::string error;
    const auto model = mirage::loadModelData(argv[i], &error);
    if (!model) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
      status = 1;
      continue;
    }
    if (argc > 2) std::printf("file %s\n", argv[i]);
    std::fputs(mirage::modelSummary(*model).c_str(), stdout);
  }
  return status;
}
