// Sine and cosine: the angle reduced to quarter turns plus a remainder of at most about pi/4,
// then the Taylor series of sine or cosine of the remainder, summed by Horner's rule. Over
// that range the first neglected term is below 2^-60 of the result (double) or 2^-45 (float,
// worked in double), so the rounding of the last addition is what remains.
#include <cmath>

#include "platform/core/trig/quarter_turns.h"
#include "platform/platform.h"

namespace {

using mirage::QuarterTurns;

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

// Both series share one shape, head + scale * P(z) + tail with z = hi^2 and P of degree 7,
// so the quarter turn picks the coefficients from a table instead of a branch (a branch on
// the quadrant of a random angle is mispredicted most of the time):
//   sin(hi + lo) = hi + hi z (S3 + S5 z + ...) + lo (1 - z/2)        (lo's share, lo cos hi)
//   cos(hi + lo) = w + z^2 (C4 + C6 z + ...) + (1 - z/2 - w) - hi lo  (w = 1 - z/2 rounded)
constexpr double kSeries[2][8] = {
    {kS3, kS5, kS7, kS9, kS11, kS13, kS15, kS17},
    {kC4, kC6, kC8, kC10, kC12, kC14, kC16, kC18},
};
// The float versions keep the remainder in one double and need two terms fewer.
constexpr double kSeriesF[2][6] = {
    {kS3, kS5, kS7, kS9, kS11, kS13},
    {kC4, kC6, kC8, kC10, kC12, kC14},
};
// Quarter turns 2 and 3 are the negatives of 0 and 1.
constexpr double kHalfTurnSign[2] = {1.0, -1.0};

// sin of the remainder after `turns` quarter turns (cos x is sin(x + pi/2): one turn more).
double sinAfterTurns(int32_t turns, double hi, double lo) {
  const int odd = turns & 1;
  const double z = hi * hi;
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  const double head[2] = {hi, w};
  const double scale[2] = {z * hi, z * z};
  const double tail[2] = {lo * (1.0 - half), ((1.0 - w) - half) - hi * lo};
  const double* c = kSeries[odd];
  const double p =
      c[0] + z * (c[1] + z * (c[2] + z * (c[3] + z * (c[4] + z * (c[5] + z * (c[6] +
                                                                         z * c[7]))))));
  return (head[odd] + (scale[odd] * p + tail[odd])) * kHalfTurnSign[(turns >> 1) & 1];
}

double sinAfterTurnsF(int32_t turns, double r) {
  const int odd = turns & 1;
  const double z = r * r;
  const double head[2] = {r, 1.0 - 0.5 * z};
  const double scale[2] = {z * r, z * z};
  const double* c = kSeriesF[odd];
  const double p = c[0] + z * (c[1] + z * (c[2] + z * (c[3] + z * (c[4] + z * c[5]))));
  return (head[odd] + scale[odd] * p) * kHalfTurnSign[(turns >> 1) & 1];
}

double sinOf(double x, int32_t extraTurns) {
  const QuarterTurns q = mirage::reduceQuarterTurns(x);
  return sinAfterTurns(q.turns + extraTurns, q.remainder.hi, q.remainder.lo);
}

float sinOfF(float x, int32_t extraTurns) {
  const QuarterTurns q = mirage::reduceQuarterTurnsF(x);
  return static_cast<float>(sinAfterTurnsF(q.turns + extraTurns, q.remainder.hi));
}

}  // namespace

double MathSin(double x) {
  const double ax = std::fabs(x);
  // Below 2^-26, x^3/6 is under half an ulp of x: sin x rounds to x (and keeps -0).
  if (ax < 0x1p-26) return x;
  if (!(ax < INFINITY)) return x - x;  // NaN for infinities and NaN
  return sinOf(x, 0);
}

double MathCos(double x) {
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) return 1.0;  // x^2/2 is under half an ulp below 1
  if (!(ax < INFINITY)) return x - x;
  return sinOf(x, 1);
}

float MathSinF(float x) {
  const float ax = std::fabs(x);
  if (ax < 0x1p-12f) return x;
  if (!(ax < INFINITY)) return x - x;
  return sinOfF(x, 0);
}

float MathCosF(float x) {
  const float ax = std::fabs(x);
  if (ax < 0x1p-12f) return 1.0f;
  if (!(ax < INFINITY)) return x - x;
  return sinOfF(x, 1);
}
