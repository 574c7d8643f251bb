// Rotation, decomposition and interpolation helpers of the pose code (row-vector matrices).
#pragma once

#include "platform/model/model_data.h"

namespace mirage {

// A local transform split into its parts: p * S * R * T.
struct Trs {
  Vec3 translation{0, 0, 0};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
};

Quat quatNormalize(Quat q);  // identity for a zero or non-finite quaternion
float quatDot(Quat a, Quat b);
// Shortest-path spherical interpolation from a (f = 0) to b (f = 1).
Quat quatSlerp(Quat a, Quat b, float f);
// Row-vector rotation matrix of a unit quaternion: the column-vector matrix R(q) row by row,
// which is how a .x rotation key is read.
Mat4 quatToMatrix(Quat q);
// Inverse of quatToMatrix for a pure rotation matrix.
Quat matrixToQuat(const Mat4& m);

Mat4 trsToMatrix(const Trs& t);
// Splits an affine matrix into scale, rotation and translation (a mirrored matrix gets a
// negative X scale).
Trs matrixToTrs(const Mat4& m);

Vec3 vecLerp(Vec3 a, Vec3 b, float f);

}  // namespace mirage
