#include "platform/core/random.h"

#include <random>

#include "platform/platform.h"

namespace mirage {

namespace {
std::mt19937 gTwister(5489u);
}

void randomSeed(uint32_t seed) { gTwister.seed(seed); }

int32_t randomRange(int32_t n) {
  if (n <= 0) return 0;
  // Rejection sampling: draw below the largest multiple of the range so every value of
  // 0..n is equally likely.
  const uint64_t range = static_cast<uint64_t>(n) + 1;
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
  uint64_t draw;
  do {
    draw = gTwister();
  } while (draw >= limit);
  return static_cast<int32_t>(draw % range);
}

}  // namespace mirage

int randomInt(int n) { return mirage::randomRange(n); }
