/*
 * Supplies the rotation and decomposition maths for pose blending. A matrix is split into scale,
 * rotation and translation, the parts are interpolated separately, and the result is rebuilt as S
 * * R * T for row vectors. matrixToQuat and quatToMatrix must agree on the signs of the
 * off-diagonal cells, or a matrix split and rebuilt would turn the other way.
 */
#include "platform/model/transform.h"

#include <cmath>

namespace mirage {

float quatDot(Quat a, Quat b) {
  return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

Quat quatNormalize(Quat q) {
  const float len = std::sqrt(quatDot(q, q));
  // Written as a negated test so that a NaN length also ends up as the identity.
  if (!(len > 1e-20f) || !std::isfinite(len)) return Quat{};
  return Quat{q.w / len, q.x / len, q.y / len, q.z / len};
}

Quat quatSlerp(Quat a, Quat b, float f) {
  float cosom = quatDot(a, b);
  if (cosom < 0) {  // the other sign of b is the shorter way round
    cosom = -cosom;
    b = Quat{-b.w, -b.x, -b.y, -b.z};
  }
  float k0, k1;
  if (cosom > 0.9999f) {  // nearly equal: linear is exact enough and avoids dividing by ~0
    k0 = 1 - f;
    k1 = f;
  } else {
    // For a = identity, b = 90 degrees about Z and f = 0.5, cosom is 0.707 and both factors are
    // 0.541, which gives w = 0.924, a turn of 45 degrees.
    const float omega = MathAcosF(cosom);
    const float sinom = MathSinF(omega);
    k0 = MathSinF((1 - f) * omega) / sinom;
    k1 = MathSinF(f * omega) / sinom;
  }
  return quatNormalize(
      Quat{k0 * a.w + k1 * b.w, k0 * a.x + k1 * b.x, k0 * a.y + k1 * b.y, k0 * a.z + k1 * b.z});
}

Mat4 quatToMatrix(Quat q) {
  const float w = q.w, x = q.x, y = q.y, z = q.z;
  Mat4 m = MatIdentity();
  m.m[0][0] = 1 - 2 * (y * y + z * z);
  m.m[0][1] = 2 * (x * y - w * z);
  m.m[0][2] = 2 * (x * z + w * y);
  m.m[1][0] = 2 * (x * y + w * z);
  m.m[1][1] = 1 - 2 * (x * x + z * z);
  m.m[1][2] = 2 * (y * z - w * x);
  m.m[2][0] = 2 * (x * z - w * y);
  m.m[2][1] = 2 * (y * z + w * x);
  m.m[2][2] = 1 - 2 * (x * x + y * y);
  return m;
}

Quat matrixToQuat(const Mat4& mat) {
  const auto& m = mat.m;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  Quat q;
  // Each branch divides by a component that is well away from zero. A half turn about X has
  // diagonal 1, -1, -1 and trace -1, so the X branch runs with s = 4 and gives x = 1, w = 0.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;  // 4w
    q.w = 0.25f * s;
    q.x = (m[2][1] - m[1][2]) / s;
    q.y = (m[0][2] - m[2][0]) / s;
    q.z = (m[1][0] - m[0][1]) / s;
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2;  // 4x
    q.w = (m[2][1] - m[1][2]) / s;
    q.x = 0.25f * s;
    q.y = (m[0][1] + m[1][0]) / s;
    q.z = (m[0][2] + m[2][0]) / s;
  } else if (m[1][1] > m[2][2]) {
    const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2;  // 4y
    q.w = (m[0][2] - m[2][0]) / s;
    q.x = (m[0][1] + m[1][0]) / s;
    q.y = 0.25f * s;
    q.z = (m[1][2] + m[2][1]) / s;
  } else {
    const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2;  // 4z
    q.w = (m[1][0] - m[0][1]) / s;
    q.x = (m[0][2] + m[2][0]) / s;
    q.y = (m[1][2] + m[2][1]) / s;
    q.z = 0.25f * s;
  }
  return quatNormalize(q);
}

Mat4 trsToMatrix(const Trs& t) {
  Mat4 m = quatToMatrix(t.rotation);
  const float s[3] = {t.scale.x, t.scale.y, t.scale.z};
  // Scaling rows, not columns, applies the scale before the rotation.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[r][c] *= s[r];
  m.m[3][0] = t.translation.x;
  m.m[3][1] = t.translation.y;
  m.m[3][2] = t.translation.z;
  return m;
}

Trs matrixToTrs(const Mat4& m) {
  Trs t;
  t.translation = Vec3{m.m[3][0], m.m[3][1], m.m[3][2]};
  Vec3 rows[3];
  float s[3];
  for (int r = 0; r < 3; ++r) {
    rows[r] = Vec3{m.m[r][0], m.m[r][1], m.m[r][2]};
    s[r] = std::sqrt(VecDot(rows[r], rows[r]));
  }
  // Flipping one axis makes the remaining rows a proper rotation, which a quaternion can hold.
  // Diagonal 2, 3, -1 becomes scale -2, 3, 1 with a half turn about Y.
  if (VecDot(VecCross(rows[0], rows[1]), rows[2]) < 0) s[0] = -s[0];
  Mat4 rot = MatIdentity();
  for (int r = 0; r < 3; ++r) {
    const float inv = s[r] != 0 ? 1.0f / s[r] : 0.0f;
    rot.m[r][0] = rows[r].x * inv;
    rot.m[r][1] = rows[r].y * inv;
    rot.m[r][2] = rows[r].z * inv;
  }
  t.rotation = matrixToQuat(rot);
  t.scale = Vec3{s[0], s[1], s[2]};
  return t;
}

Vec3 vecLerp(Vec3 a, Vec3 b, float f) {
  return Vec3{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

}  // namespace mirage
