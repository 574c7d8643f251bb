// Argument reduction for sine and cosine: an angle as a whole number of quarter turns plus a
// remainder of at most about pi/4, worked out exactly enough that the remainder keeps full
// precision however close the angle lies to a multiple of pi/2.
#pragma once

#include <cstdint>

#include "platform/core/trig/exact_ops.h"

namespace mirage {

struct QuarterTurns {
  int32_t turns;          // only turns & 3 matters to the caller
  DoubleDouble remainder; // angle - turns * pi/2
};

// For a finite double angle.
QuarterTurns reduceQuarterTurns(double angle);

// For a finite float angle: the remainder to double precision (its lo part is dropped).
QuarterTurns reduceQuarterTurnsF(float angle);

// The bits of 2/pi after the binary point, 32 to a word, most significant first: enough for
// every finite double.
inline constexpr int kTwoOverPiWords = 40;
extern const uint32_t kTwoOverPi[kTwoOverPiWords];

}  // namespace mirage
