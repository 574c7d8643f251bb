#include "platform/core/random.h"

#include <chrono>

#include "platform/core/platform_options.h"
#include "platform/platform.h"

namespace mirage {

void randomSeed(uint32_t seed) {
  randomState().twister.seed(seed);
}

int32_t randomRange(int32_t n) {
  if (n <= 0) return 0;
  // Rejection sampling: draw below the largest multiple of the range so every value of
  // 0..n is equally likely.
  const uint64_t range = static_cast<uint64_t>(n) + 1;
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
  std::mt19937& twister = randomState().twister;
  uint64_t draw;
  do {
    draw = twister();
  } while (draw >= limit);
  return static_cast<int32_t>(draw % range);
}

void randomSeedAtStart() {
  if (const std::optional<uint32_t> chosen = platformOptions().seed) {
    randomState().startSeed = *chosen;
  } else {
    // Milliseconds of the monotonic clock (time since boot), as a millisecond timer counts them.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    randomState().startSeed = static_cast<uint32_t>(ms.count());
  }
  randomSeed(randomState().startSeed);
}

uint32_t randomStartSeed() {
  return randomState().startSeed;
}

}  // namespace mirage

int randomInt(int n) {
  return mirage::randomRange(n);
}

int setRandomSeed(unsigned seed) {
  mirage::platformOptions().seed = seed;
  return 0;
}
