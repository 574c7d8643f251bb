// Arc tangent of floats, worked in double: the ratio is brought into [0, 1],
// split at the nearest eighth c (atan t = atan c + atan((t - c) / (1 + t c)), the second
// argument at most 1/16), and the Taylor series of the small part summed by Horner's rule;
// its first neglected term is below 2^-51 of the result, far below a float's last bit.
#include <algorithm>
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
      u + (u * z) * (-1.0 / 3.0 +
                     z * (1.0 / 5.0 + z * (-1.0 / 7.0 + z * (1.0 / 9.0 + z * (-1.0 / 11.0)))));
  return kAtanEighths[k] + series;
}

// The angle of the point (x, y) for x, y >= 0, finite and not both 0. Which of the two is
// larger picks the fold (pi/2 - atan(x/y) above the diagonal) from a table, not a branch: for
// random directions that branch is mispredicted half the time.
constexpr double kFoldBase[2] = {0.0, kHalfPi};
constexpr double kFoldSign[2] = {1.0, -1.0};

double firstQuadrantAngle(double y, double x) {
  const int steep = y > x;
  return kFoldBase[steep] + kFoldSign[steep] * atanUnit(std::min(x, y) / std::max(x, y));
}

// The same angle seen from the left half (x < 0 or -0): pi - a.
constexpr double kMirrorBase[2] = {0.0, kPi};

// The cases the general path does not take: a zero or infinite coordinate, and NaN.
double atan2Edge(double y, double x) {
  if (std::isnan(y) || std::isnan(x)) return y + x;
  const double ay = std::fabs(y), ax = std::fabs(x);
  const bool left = std::signbit(x);
  double a;  // the angle for |y|, in [0, pi]
  if (ay == 0.0) {
    a = left ? kPi : 0.0;  // (±0, -0) and (±0, x < 0) lie at ±pi
  } else if (ax == INFINITY) {
    if (ay == INFINITY)
      a = left ? kThreeQuarterPi : kQuarterPi;
    else
      a = left ? kPi : 0.0;
  } else {
    a = kHalfPi;  // y infinite, or x zero
  }
  return std::copysign(a, y);
}

}  // namespace

float MathAtan2F(float y, float x) {
  const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
  if (!(ay > 0.0 && ax > 0.0 && ay < INFINITY && ax < INFINITY)) {
    return static_cast<float>(atan2Edge(y, x));
  }
  const int left = std::signbit(x);
  const double a = kMirrorBase[left] + kFoldSign[left] * firstQuadrantAngle(ay, ax);
  return static_cast<float>(std::copysign(a, static_cast<double>(y)));
}
