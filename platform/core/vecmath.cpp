// Vector and matrix helpers of the platform API (row-vector convention).
#include <cmath>

#include "platform/platform.h"

Vec3 VecAdd(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 VecSub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 VecScale(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float VecDot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The order of the operands sets the sign: X cross Y gives +Z, Y cross X gives -Z.
Vec3 VecCross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Takes v as a row (x, y, z, 1), so row 3 of m is added as the translation. The fourth column is
// not read and there is no divide by w, so a projection needs other handling.
Vec3 VecTransform(Vec3 v, Mat4 m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
}

float VecLength(Vec3 v) {
  const float sq = VecDot(v, v);
  // The test is on the squared length, so vectors shorter than about 0.00032 read as zero length.
  if (sq < 1e-7f) return 0.0f;
  return std::sqrt(sq);
}

Vec3 VecNormalize(Vec3 v) {
  const float sq = VecDot(v, v);
  // A vector too short to have a direction gives this fixed value, whose length is about 1.73, not
  // 1.
  if (sq < 1e-7f) return {-1.0f, -1.0f, -1.0f};
  const float inv = 1.0f / std::sqrt(sq);
  return {v.x * inv, v.y * inv, v.z * inv};
}

Mat4 MatIdentity() {
  Mat4 r{};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
  return r;
}

// With row vectors, the product applies a first and then b.
Mat4 MatMultiply(Mat4 a, Mat4 b) {
  Mat4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

// A positive quarter turn takes +Y to +Z.
Mat4 MatRotationX(float a) {
  Mat4 r = MatIdentity();
  const float c = MathCosF(a), s = MathSinF(a);
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

// A positive quarter turn takes +Z to +X, hence the minus sign in row 0.
Mat4 MatRotationY(float a) {
  Mat4 r = MatIdentity();
  const float c = MathCosF(a), s = MathSinF(a);
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

Mat4 MatRotationZ(float a) {
  Mat4 r = MatIdentity();
  const float c = MathCosF(a), s = MathSinF(a);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Mat4 MatTranslation(Vec3 t) {
  Mat4 r = MatIdentity();
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Mat4 MatScaling(Vec3 s) {
  Mat4 r = MatIdentity();
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}
