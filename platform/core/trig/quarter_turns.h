// Argument reduction for sine and cosine: an angle as a whole number of quarter turns plus a
// remainder of at most about pi/4, worked out exactly enough that the remainder keeps full
// precision however close the angle lies to a multiple of pi/2.
//
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/bit_cast.h"
#include "platform/core/trig/exact_ops.h"

namespace mirage {

struct QuarterTurns {
  int32_t turns;           // only turns & 3 matters to the caller
  DoubleDouble remainder;  // angle - turns * pi/2
};

// Below 2^20 the nearest multiple of pi/2 is taken off in pieces of pi/2 short enough that
// every product with the turn count is exact (kept inline: the common case is a few
// operations); above, reduceLargeQuarterTurns multiplies x by the bits of 2/pi that matter at
// x's exponent.
inline constexpr double kTwoOverPiDouble = 0x1.45f306dc9c883p-1;
// pi/2 as a sum of pieces: the first three of at most 33 significant bits, so that their
// products with a turn count below 2^20 are exact, then the next 53 bits.
inline constexpr double kHalfPi1 = 0x1.921fb544p+0;
inline constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
inline constexpr double kHalfPi3 = 0x1.3198a2ep-69;
inline constexpr double kHalfPi4 = 0x1.b839a252049c1p-104;
// What pi/2 exceeds kHalfPi1, and kHalfPi1 + kHalfPi2, by, to 53 bits.
inline constexpr double kHalfPi1Rest = 0x1.0b4611a626331p-34;
inline constexpr double kHalfPi2Rest = 0x1.3198a2e037073p-69;
inline constexpr double kSmallAngleLimit = 0x1p20;

// The nearest whole number of quarter turns to x (below 2^51 in size), as a double and in
// *turns: adding 1.5 * 2^52 rounds to a whole number (ties to even) whose low bits are then
// the low bits of the double's pattern, and taking it away again leaves the number.
inline double nearestQuarterTurns(double x, int32_t* turns) {
  constexpr double kRoundToWhole = 0x1.8p52;
  const double shifted = x * kTwoOverPiDouble + kRoundToWhole;
  *turns = static_cast<int32_t>(static_cast<uint32_t>(bitCast<uint64_t>(shifted)));
  return shifted - kRoundToWhole;
}

// For a finite angle of at least 2^20 in size.
QuarterTurns reduceLargeQuarterTurns(double angle);

// For an angle below 2^20 in size.
inline QuarterTurns reduceSmallQuarterTurns(double angle) {
  int32_t turns;
  const double k = nearestQuarterTurns(angle, &turns);
  const double t = angle - k * kHalfPi1;  // exact: angle and k pi/2 are within a factor 2
  const DoubleDouble s = twoSum(t, -(k * kHalfPi2));
  // Unless the first two pieces left less than 2^-20, the rest of pi/2 as one double is
  // enough: its error, below 2^-100, is under 2^-80 of the remainder.
  if (std::fabs(s.hi) > 0x1p-20) return {turns, fastTwoSum(s.hi, s.lo - k * kHalfPi2Rest)};
  const DoubleDouble u = twoSum(s.hi, -(k * kHalfPi3));
  const double lo = (s.lo + u.lo) - k * kHalfPi4;
  return {turns, twoSum(u.hi, lo)};
}

// For a float angle below 2^20 in size: the remainder to double precision (its lo part is 0).
inline QuarterTurns reduceSmallQuarterTurnsF(float angle) {
  const double x = angle;
  // Two pieces of pi/2 are enough for a float: checked over every float from pi/4 to 2^20,
  // the remainder is within 2^-44 of the exact one (relative), however close x lies to a
  // multiple of pi/2 (at least 2^-27.8 away).
  int32_t turns;
  const double k = nearestQuarterTurns(x, &turns);
  const double r = (x - k * kHalfPi1) - k * kHalfPi1Rest;
  return {turns, {r, 0.0}};
}

// The bits of 2/pi after the binary point, 32 to a word, most significant first: enough for
// every finite double.
inline constexpr int kTwoOverPiWords = 40;
extern const uint32_t kTwoOverPi[kTwoOverPiWords];

}  // namespace mirage
