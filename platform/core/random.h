// The platform's random numbers: a 32-bit Mersenne Twister with our own mapping to 0..n, so one
// seed gives the same sequence with every standard library.
#pragma once

#include <cstdint>
#include <random>

namespace mirage {

struct RandomState {
  std::mt19937 twister{5489u};
  uint32_t startSeed = 0;  // the seed the last randomSeedAtStart used
};
// The running platform's generator: a member of its state (device/platform_state.h).
RandomState& randomState();

void randomSeed(uint32_t seed);
// Uniform in 0..n inclusive (0 for n <= 0).
int32_t randomRange(int32_t n);

// What libInit does: seeds with platformOptions().seed when one is chosen (tools and tests that
// need the same game twice), else with the millisecond clock.
void randomSeedAtStart();
// The seed the last randomSeedAtStart used.
uint32_t randomStartSeed();

}  // namespace mirage
