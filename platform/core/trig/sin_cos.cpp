// Sine and cosine: the angle reduced to quarter turns plus a remainder of at most about pi/4,
// then the Taylor series of sine or cosine of the remainder. Over
// that range the first neglected term is below 2^-60 of the result (double) or 2^-36 (float,
// worked in double, 2^-12 of its last bit), so the rounding of the last addition is what
// remains.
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
// so the quarter turn picks the coefficients from a table:
//   sin(hi + lo) = hi + hi z (S3 + S5 z + ...) + lo (1 - z/2)        (lo's share, lo cos hi)
//   cos(hi + lo) = w + z^2 (C4 + C6 z + ...) + (1 - z/2 - w) - hi lo  (w = 1 - z/2 rounded)
constexpr double kSeries[2][8] = {
    {kS3, kS5, kS7, kS9, kS11, kS13, kS15, kS17},
    {kC4, kC6, kC8, kC10, kC12, kC14, kC16, kC18},
};
// The float versions keep the remainder in one double and need fewer terms: the
// polynomials through the Chebyshev points of the range that fit_series.py prints, within
// 2^-35 (sine) and 2^-39 (cosine) of the function, 2^-11 of a float's last bit.
constexpr double kSeriesF[2][4] = {
    {-0x1.555555545e0a2p-3, 0x1.11110def2c8c2p-7, -0x1.a013a7919cc00p-13, 0x1.6dbe078951b31p-19},
    {0x1.5555555502cf1p-5, -0x1.6c16bf54e617dp-10, 0x1.a015c47c28f52p-16, -0x1.25244daed92cdp-22},
};
// Quarter turns 2 and 3 are the negatives of 0 and 1.
constexpr double kHalfTurnSign[2] = {1.0, -1.0};

// sin of the remainder after `turns` quarter turns (cos x is sin(x + pi/2): one turn more).
// The series is summed in pairs of terms (Estrin's scheme), which keeps the chain of
// dependent operations short, and the sign of the half turn is put on the head and the scale
// while the series is summed.
double sinAfterTurns(int32_t turns, double hi, double lo) {
  const int odd = turns & 1;
  const double sign = kHalfTurnSign[(turns >> 1) & 1];
  const double z = hi * hi;
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  const double head = odd ? w : hi;
  const double scale = odd ? z * z : z * hi;
  const double tail = odd ? ((1.0 - w) - half) - hi * lo : lo * (1.0 - half);
  const double* c = kSeries[odd];
  const double z2 = z * z;
  const double z4 = z2 * z2;
  const double p = ((c[0] + z * c[1]) + z2 * (c[2] + z * c[3])) +
                   z4 * ((c[4] + z * c[5]) + z2 * (c[6] + z * c[7]));
  return head * sign + ((scale * sign) * p + tail * sign);
}

double sinAfterTurnsF(int32_t turns, double r) {
  const int odd = turns & 1;
  const double sign = kHalfTurnSign[(turns >> 1) & 1];
  const double z = r * r;
  const double head = odd ? 1.0 - 0.5 * z : r;
  const double scale = odd ? z * z : z * r;
  const double* c = kSeriesF[odd];
  const double p = (c[0] + z * c[1]) + (z * z) * (c[2] + z * c[3]);
  return head * sign + (scale * sign) * p;
}

double sinAfter(const QuarterTurns& q, int32_t extraTurns) {
  return sinAfterTurns(q.turns + extraTurns, q.remainder.hi, q.remainder.lo);
}

float sinAfterF(const QuarterTurns& q, int32_t extraTurns) {
  return static_cast<float>(sinAfterTurnsF(q.turns + extraTurns, q.remainder.hi));
}

// Angles below 2^-26 (2^-12 for floats), from 2^20 up, infinities and NaN leave the common
// path through one test.
double sinEdge(double x, bool forCos) {
  const double ax = std::fabs(x);
  // sin x rounds to x (keeping -0) and cos x to 1 below these: x^3/6 and x^2/2 are under
  // half an ulp.
  if (ax < 0x1p-26) return forCos ? 1.0 : x;
  if (!(ax < INFINITY)) return x - x;  // NaN for infinities and NaN
  return sinAfter(mirage::reduceLargeQuarterTurns(x), forCos ? 1 : 0);
}

float sinEdgeF(float x, bool forCos) {
  const float ax = std::fabs(x);
  if (ax < 0x1p-12f) return forCos ? 1.0f : x;
  if (!(ax < INFINITY)) return x - x;
  const QuarterTurns q = mirage::reduceLargeQuarterTurns(x);
  return sinAfterF({q.turns, {q.remainder.hi, 0.0}}, forCos ? 1 : 0);
}

bool common(double ax) {
  return ax >= 0x1p-26 && ax < mirage::kSmallAngleLimit;
}
bool commonF(float ax) {
  return ax >= 0x1p-12f && ax < 0x1p20f;
}

}  // namespace

double MathSin(double x) {
  return common(std::fabs(x)) ? sinAfter(mirage::reduceSmallQuarterTurns(x), 0) : sinEdge(x, false);
}

double MathCos(double x) {
  return common(std::fabs(x)) ? sinAfter(mirage::reduceSmallQuarterTurns(x), 1) : sinEdge(x, true);
}

float MathSinF(float x) {
  return commonF(std::fabs(x)) ? sinAfterF(mirage::reduceSmallQuarterTurnsF(x), 0)
                               : sinEdgeF(x, false);
}

float MathCosF(float x) {
  return commonF(std::fabs(x)) ? sinAfterF(mirage::reduceSmallQuarterTurnsF(x), 1)
                               : sinEdgeF(x, true);
}
