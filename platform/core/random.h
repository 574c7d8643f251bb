// The platform's random numbers: a 32-bit Mersenne Twister with our own mapping to 0..n, so one
// seed gives the same sequence with every standard library.
#pragma once

#include <cstdint>

namespace mirage {

void randomSeed(uint32_t seed);
// Uniform in 0..n inclusive (0 for n <= 0).
int32_t randomRange(int32_t n);

// What libInit does: seeds with platformOptions().seed when one is chosen (tools and tests that
// need the same game twice), else with the millisecond clock.
void randomSeedAtStart();
// The seed the last randomSeedAtStart used.
uint32_t randomStartSeed();

}  // namespace mirage
