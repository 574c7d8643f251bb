// Small vector, quaternion and matrix helpers for building the assets. Everything is in the
// column-vector convention of ordinary maths; the writers convert to the files' conventions.
#pragma once

#include <cmath>

#include "platform/platform.h"  // our own sine and cosine: the same assets on every machine

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

struct V3 {
  double x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline double dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(V3 a) {
  return std::sqrt(dot(a, a));
}
inline V3 normalized(V3 a) {
  double l = length(a);
  return l > 0 ? a * (1.0 / l) : V3{0, 1, 0};
}

inline double clamp01(double t) {
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}
inline double smoothstep(double a, double b, double t) {
  double s = clamp01((t - a) / (b - a));
  return s * s * (3 - 2 * s);
}
inline double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// Unit quaternion; rotates v as q v q*.
struct Quat {
  double w = 1, x = 0, y = 0, z = 0;
};

inline Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}
inline Quat axisAngle(V3 axis, double angle) {
  V3 a = normalized(axis);
  double s = MathSin(angle / 2);
  return {MathCos(angle / 2), a.x * s, a.y * s, a.z * s};
}
inline Quat conjugate(Quat q) {
  return {q.w, -q.x, -q.y, -q.z};
}
inline V3 rotate(Quat q, V3 v) {
  Quat p{0, v.x, v.y, v.z};
  Quat r = q * p * conjugate(q);
  return {r.x, r.y, r.z};
}

// Rotation about Y (yaw), then X (pitch), then Z (roll), applied to the bone's own axes in the
// order roll first: the combined rotation is Ry * Rx * Rz.
inline Quat eulerYXZ(double yaw, double pitch, double roll) {
  return axisAngle({0, 1, 0}, yaw) * axisAngle({1, 0, 0}, pitch) * axisAngle({0, 0, 1}, roll);
}

}  // namespace assetgen
