// Arc cosine of floats, worked in double, through the arc sine of a number of at most 1/2:
//   |x| < 1/2:   acos x = pi/2 - asin x
//   |x| >= 1/2:  acos |x| = 2 asin sqrt((1 - |x|) / 2), and acos -a = pi - acos a
// with asin r = r + r^3 P(r^2), P the polynomial through the Chebyshev points of [0, 1/4]
// that fit_series.py prints, within 2^-38 of the function (2^-14 of a float's last bit); the
// sum that follows is picked from tables.
#include <cmath>

#include "platform/platform.h"

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;

constexpr double kArcSineSeries[8] = {
    0x1.55555554ee47bp-3, 0x1.333334ceb6520p-4, 0x1.6db5cfb6af282p-5, 0x1.f208eb1ddd0fbp-6,
    0x1.6a9e3262c37dbp-6, 0x1.3c5053c2afce1p-6, 0x1.64b97e009bd03p-8, 0x1.e0231588b1e55p-6,
};

// acos x = base + factor * asin(r) for the four cases, indexed by 2 * far + negative.
constexpr double kBase[4] = {kHalfPi, kHalfPi, 0.0, kPi};
constexpr double kFactor[4] = {-1.0, 1.0, 2.0, -2.0};

double arcSine(double r) {
  const double z = r * r;
  const double* c = kArcSineSeries;
  const double z2 = z * z;
  const double p = ((c[0] + z * c[1]) + z2 * (c[2] + z * c[3])) +
                   (z2 * z2) * ((c[4] + z * c[5]) + z2 * (c[6] + z * c[7]));
  return r + (z * r) * p;
}

}  // namespace

float MathAcosF(float x) {
  const double v = x;
  const double a = std::fabs(v);
  if (!(a < 1.0)) {
    if (v == 1.0) return 0.0f;
    if (v == -1.0) return static_cast<float>(kPi);
    return (x - x) / (x - x);  // NaN: no angle has this cosine (or x is NaN)
  }
  const int far = a >= 0.5;
  const int which = 2 * far + std::signbit(v);
  // 1 - a is exact for a >= 1/2.
  const double r = far ? std::sqrt((1.0 - a) * 0.5) : a;
  return static_cast<float>(kBase[which] + kFactor[which] * arcSine(r));
}
