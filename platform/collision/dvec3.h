// Double-precision vector used inside the geometric tests. The game hands the tests floats;
// every test widens them to doubles first so that its strict and non-strict comparisons are
// decided on (nearly) exact values rather than on float rounding.
#pragma once

#include "platform/platform.h"

namespace mirage {

struct DVec3 {
  double x, y, z;
};

inline DVec3 toDouble(Vec3 v) {
  return {double(v.x), double(v.y), double(v.z)};
}
inline Vec3 toFloat(DVec3 v) {
  return {float(v.x), float(v.y), float(v.z)};
}

inline DVec3 operator+(DVec3 a, DVec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline DVec3 operator-(DVec3 a, DVec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline DVec3 operator*(DVec3 a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline double dot(DVec3 a, DVec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline DVec3 cross(DVec3 a, DVec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double lengthSq(DVec3 a) {
  return dot(a, a);
}

// A triangle whose edge cross product has a squared length below this has no usable normal:
// it counts as degenerate (its normal is reported as (-1, -1, -1) and no segment meets it).
constexpr double kDegenerateCrossSq = 1e-7;

}  // namespace mirage
