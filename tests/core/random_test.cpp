#include "platform/core/platform_options.h"
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/platform.h"

namespace {

std::vector<int> draws(uint32_t seed, int n, int count) {
  mirage::randomSeed(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(randomInt(n));
  return out;
}

TEST(RandomInt, StaysInRangeAndReachesEveryValue) {
  struct Case {
    int n;
    bool everyValue;  // small ranges: all of 0..n must come up in the draws
  } cases[] = {{1, true}, {2, true}, {6, true}, {99, true}, {1000000, false}, {INT_MAX, false}};
  for (const Case& c : cases) {
    mirage::randomSeed(12345);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = randomInt(c.n);
      ASSERT_GE(v, 0) << "n=" << c.n;
      ASSERT_LE(v, c.n) << "n=" << c.n;
      seen.insert(v);
    }
    if (c.everyValue) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.n) + 1) << "n=" << c.n;
    } else {
      EXPECT_GT(seen.size(), 4000u) << "n=" << c.n;
    }
  }
  EXPECT_EQ(randomInt(0), 0);
  EXPECT_EQ(randomInt(-5), 0);
}

TEST(RandomInt, SameSeedSameSequenceOnEveryLibrary) {
  EXPECT_EQ(draws(7, 20, 200), draws(7, 20, 200));
  EXPECT_NE(draws(7, 1000, 50), draws(8, 1000, 50));
  // The standard Mersenne Twister with its default seed starts with 3499211612; over 0..2^31-1
  // no draw is rejected and the value is the draw modulo 2^31.
  EXPECT_EQ(draws(5489, INT_MAX, 1)[0], 1351727964);
}

TEST(RandomInt, SeedOverrideWinsOverTheClockAtStart) {
  const std::vector<int> expected = draws(99, 1000, 20);
  mirage::platformOptions().seed = 99;
  mirage::randomSeed(1);
  mirage::randomSeedAtStart();
  std::vector<int> got;
  for (int i = 0; i < 20; ++i) got.push_back(randomInt(1000));
  mirage::platformOptions() = {};
  EXPECT_EQ(got, expected);
}

}  // namespace
