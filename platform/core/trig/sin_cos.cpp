// Sine and cosine: the angle reduced to quarter turns plus a remainder of at most about pi/4,
// then the Taylor series of sine or cosine of the remainder, summed by Horner's rule. Over
// that range the first neglected term is below 2^-60 of the result (double) or 2^-45 (float,
// worked in double), so the rounding of the last addition is what remains.
#include <cmath>

#include "platform/core/trig/quarter_turns.h"
#include "platform/platform.h"

namespace {

using mirage::QuarterTurns;

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;

// Coefficients 1/n! with alternating signs; every n! used here is exact in a double, so each
// quotient is the correctly rounded coefficient.
constexpr double kS3 = -1.0 / 6.0;
constexpr double kS5 = 1.0 / 120.0;
constexpr double kS7 = -1.0 / 5040.0;
constexpr double kS9 = 1.0 / 362880.0;
constexpr double kS11 = -1.0 / 39916800.0;
constexpr double kS13 = 1.0 / 6227020800.0;
constexpr double kS15 = -1.0 / 1307674368000.0;
constexpr double kS17 = 1.0 / 355687428096000.0;
constexpr double kC4 = 1.0 / 24.0;
constexpr double kC6 = -1.0 / 720.0;
constexpr double kC8 = 1.0 / 40320.0;
constexpr double kC10 = -1.0 / 3628800.0;
constexpr double kC12 = 1.0 / 479001600.0;
constexpr double kC14 = -1.0 / 87178291200.0;
constexpr double kC16 = 1.0 / 20922789888000.0;
constexpr double kC18 = -1.0 / 6402373705728000.0;

// sin(hi + lo) for |hi| up to a little over pi/4: hi, then the small rest of the series
// (hi^3 terms and lo's share, lo cos hi) added once.
double sinRemainder(double hi, double lo) {
  const double z = hi * hi;
  const double p =
      kS5 + z * (kS7 + z * (kS9 + z * (kS11 + z * (kS13 + z * (kS15 + z * kS17)))));
  return hi + ((z * hi) * (kS3 + z * p) + lo * (1.0 - 0.5 * z));
}

// cos(hi + lo): 1 - hi^2/2 is rounded once and its rounding error carried into the small rest
// (the z^2 terms and lo's share, -lo sin hi).
double cosRemainder(double hi, double lo) {
  const double z = hi * hi;
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  const double q = kC4 + z * (kC6 + z * (kC8 + z * (kC10 + z * (kC12 + z * (kC14 +
                                                        z * (kC16 + z * kC18))))));
  return w + (((1.0 - w) - half) + ((z * z) * q - hi * lo));
}

// The float versions keep the remainder in one double and need fewer terms.
double sinRemainderF(double r) {
  const double z = r * r;
  return r + (z * r) * (kS3 + z * (kS5 + z * (kS7 + z * (kS9 + z * (kS11 + z * kS13)))));
}

double cosRemainderF(double r) {
  const double z = r * r;
  return 1.0 + z * (-0.5 + z * (kC4 + z * (kC6 + z * (kC8 + z * (kC10 + z * (kC12 +
                                                                  z * kC14))))));
}

// sin of the reduced angle when `forCos` is false, cos when true: cos x = sin(x + pi/2).
double fromQuarterTurns(const QuarterTurns& q, bool forCos) {
  const double hi = q.remainder.hi, lo = q.remainder.lo;
  switch ((q.turns + (forCos ? 1 : 0)) & 3) {
    case 0: return sinRemainder(hi, lo);
    case 1: return cosRemainder(hi, lo);
    case 2: return -sinRemainder(hi, lo);
    default: return -cosRemainder(hi, lo);
  }
}

double fromQuarterTurnsF(const QuarterTurns& q, bool forCos) {
  const double r = q.remainder.hi;
  switch ((q.turns + (forCos ? 1 : 0)) & 3) {
    case 0: return sinRemainderF(r);
    case 1: return cosRemainderF(r);
    case 2: return -sinRemainderF(r);
    default: return -cosRemainderF(r);
  }
}

}  // namespace

double MathSin(double x) {
  const double ax = std::fabs(x);
  // Below 2^-26, x^3/6 is under half an ulp of x: sin x rounds to x (and keeps -0).
  if (ax < 0x1p-26) return x;
  if (ax <= kQuarterPi) return sinRemainder(x, 0.0);
  if (!(ax < INFINITY)) return x - x;  // NaN for infinities and NaN
  return fromQuarterTurns(mirage::reduceQuarterTurns(x), false);
}

double MathCos(double x) {
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) return 1.0;  // x^2/2 is under half an ulp below 1
  if (ax <= kQuarterPi) return cosRemainder(x, 0.0);
  if (!(ax < INFINITY)) return x - x;
  return fromQuarterTurns(mirage::reduceQuarterTurns(x), true);
}

float MathSinF(float x) {
  const float ax = std::fabs(x);
  if (ax < 0x1p-12f) return x;
  if (ax <= static_cast<float>(kQuarterPi)) return static_cast<float>(sinRemainderF(x));
  if (!(ax < INFINITY)) return x - x;
  return static_cast<float>(fromQuarterTurnsF(mirage::reduceQuarterTurnsF(x), false));
}

float MathCosF(float x) {
  const float ax = std::fabs(x);
  if (ax < 0x1p-12f) return 1.0f;
  if (ax <= static_cast<float>(kQuarterPi)) return static_cast<float>(cosRemainderF(x));
  if (!(ax < INFINITY)) return x - x;
  return static_cast<float>(fromQuarterTurnsF(mirage::reduceQuarterTurnsF(x), true));
}
