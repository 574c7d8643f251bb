// Argument reduction for sine and cosine: an angle as a whole number of quarter turns plus a
// remainder of at most about pi/4, worked out exactly enough that the remainder keeps full
// precision however close the angle lies to a multiple of pi/2.
//
#pragma once

#include <cstdint>

#include "platform/core/trig/exact_ops.h"

namespace mirage {

struct QuarterTurns {
  int32_t turns;          // only turns & 3 matters to the caller
  DoubleDouble remainder; // angle - turns * pi/2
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
inline constexpr double kSmallAngleLimit = 0x1p20;

// The nearest whole number of quarter turns (x below 2^51): adding and taking away
// 1.5 * 2^52 rounds to a whole number, ties to even.
inline double nearestQuarterTurns(double x) {
  constexpr double kRoundToWhole = 0x1.8p52;
  return (x * kTwoOverPiDouble + kRoundToWhole) - kRoundToWhole;
}

// For a finite angle of at least 2^20 in size.
QuarterTurns reduceLargeQuarterTurns(double angle);

// For a finite double angle.
inline QuarterTurns reduceQuarterTurns(double angle) {
  if (!(angle > -kSmallAngleLimit && angle < kSmallAngleLimit))
    return reduceLargeQuarterTurns(angle);
  const double k = nearestQuarterTurns(angle);
  const double t = angle - k * kHalfPi1;  // exact: angle and k pi/2 are within a factor 2
  const DoubleDouble s = twoSum(t, -(k * kHalfPi2));
  const DoubleDouble u = twoSum(s.hi, -(k * kHalfPi3));
  const double lo = (s.lo + u.lo) - k * kHalfPi4;
  return {static_cast<int32_t>(k), twoSum(u.hi, lo)};
}

// For a finite float angle: the remainder to double precision (its lo part is 0).
inline QuarterTurns reduceQuarterTurnsF(float angle) {
  const double x = angle;
  if (!(x > -kSmallAngleLimit && x < kSmallAngleLimit)) {
    const QuarterTurns q = reduceLargeQuarterTurns(x);
    return {q.turns, {q.remainder.hi, 0.0}};
  }
  // A float has 24 bits, so three pieces of pi/2 leave the remainder exact to double.
  const double k = nearestQuarterTurns(x);
  const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return {static_cast<int32_t>(k), {r, 0.0}};
}

// The bits of 2/pi after the binary point, 32 to a word, most significant first: enough for
// every finite double.
inline constexpr int kTwoOverPiWords = 40;
extern const uint32_t kTwoOverPi[kTwoOverPiWords];

}  // namespace mirage
