// fuzz-xtext: text .x files, framed by asTextX (model_fuzz_support.h) and loaded and used as the game would.
#include "model_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mirage::fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  mirage::fuzz::exerciseModel(mirage::fuzz::asTextX(data, size), &error);
  return 0;
}
