// fuzz-image: image files (TGA, PNG, BMP, JPEG) through the decoder loadImage uses.
#include <cstddef>
#include <cstdint>

#include "model_fuzz_support.h"
#include "platform/image/image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mirage::fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::shared_ptr<mirage::Image> image = mirage::decodeImageMemory(data, size, &error);
  if (image) {
    // Every texel is there: the renderer uploads width x height x 4 bytes.
    volatile uint8_t sum = 0;
    const size_t n = static_cast<size_t>(image->width) * image->height * 4;
    if (image->rgba.size() != n) __builtin_trap();
    for (size_t i = 0; i < n; i += 61) sum = static_cast<uint8_t>(sum + image->rgba[i]);
  }
  return 0;
}
