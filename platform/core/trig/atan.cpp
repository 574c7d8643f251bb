// Arc tangent and arc cosine of floats, worked in double: the ratio is brought into [0, 1],
// split at the nearest eighth c (atan t = atan c + atan((t - c) / (1 + t c)), the second
// argument at most 1/16), and the Taylor series of the small part summed by Horner's rule;
// its first neglected term is below 2^-51 of the result, far below a float's last bit.
#include <cmath>

#include "platform/platform.h"

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;

// atan(k / 8) for k = 0 .. 8, correctly rounded.
constexpr double kAtanEighths[9] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};

// atan t for t in [0, 1].
double atanUnit(double t) {
  const int k = static_cast<int>(t * 8.0 + 0.5);
  const double c = k * 0.125;
  const double u = (t - c) / (1.0 + t * c);  // t - c is exact: t is within 1/16 of c
  const double z = u * u;
  const double series =
      u + (u * z) * (-1.0 / 3.0 + z * (1.0 / 5.0 + z * (-1.0 / 7.0 + z * (1.0 / 9.0 +
                                                                  z * (-1.0 / 11.0)))));
  return kAtanEighths[k] + series;
}

// The angle of the point (x, y) for x, y >= 0 and not both 0, neither infinite.
double firstQuadrantAngle(double y, double x) {
  return y <= x ? atanUnit(y / x) : kHalfPi - atanUnit(x / y);
}

}  // namespace

float MathAtan2F(float y, float x) {
  if (std::isnan(y) || std::isnan(x)) return y + x;
  const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
  const bool left = std::signbit(x);
  double a;  // the angle for |y|, in [0, pi]
  if (ay == 0.0) {
    a = left ? kPi : 0.0;  // (±0, -0) and (±0, x < 0) lie at ±pi
  } else if (ax == INFINITY) {
    if (ay == INFINITY) a = left ? kThreeQuarterPi : kQuarterPi;
    else a = left ? kPi : 0.0;
  } else if (ay == INFINITY || ax == 0.0) {
    a = kHalfPi;
  } else {
    a = firstQuadrantAngle(ay, ax);
    if (left) a = kPi - a;
  }
  return static_cast<float>(std::signbit(y) ? -a : a);
}

float MathAcosF(float x) {
  if (std::isnan(x)) return x + x;
  const double v = x;
  if (std::fabs(v) > 1.0) return (x - x) / (x - x);  // NaN: no angle has this cosine
  // acos v is the angle of the point (v, sin), sin = sqrt(1 - v^2) from exact factors.
  const double s = std::sqrt((1.0 - v) * (1.0 + v));
  const double a = firstQuadrantAngle(s, std::fabs(v));
  return static_cast<float>(v < 0.0 ? kPi - a : a);
}
