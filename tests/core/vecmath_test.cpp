/*
 * Pins down the conventions of the vector and matrix helpers with values worked out by hand:
 * vectors are rows, products apply from left to right, and very short vectors count as having no
 * length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"

namespace {

void expectVec(Vec3 got, Vec3 want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(VectorHelpers, LengthAndNormalizeNearZero) {
  EXPECT_FLOAT_EQ(VecLength({3, 4, 0}), 5.0f);
  EXPECT_EQ(VecLength({2e-4f, 0, 0}), 0.0f);  // squared 4e-8 is below 1e-7
  EXPECT_GT(VecLength({4e-4f, 0, 0}), 0.0f);  // squared 1.6e-7 is not
  // A vector too short to have a direction gives (-1, -1, -1), which is not of unit length, so
  // callers can't rely on that. The next one has a squared length of 2e-8, also under 1e-7.
  expectVec(VecNormalize({0, 0, 0}), {-1, -1, -1});
  expectVec(VecNormalize({1e-4f, 1e-4f, 0}), {-1, -1, -1});
  expectVec(VecNormalize({0, 10, 0}), {0, 1, 0});
}

TEST(VectorHelpers, CrossAndTransformRowVector) {
  expectVec(VecCross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  Mat4 m = MatRotationY(0.5f);
  m.m[3][0] = 10;
  m.m[3][1] = 20;
  m.m[3][2] = 30;
  // The translation is the fourth row: added after the rotation.
  expectVec(VecTransform({0, 0, 1}, m), {10 + std::sin(0.5f), 20, 30 + std::cos(0.5f)});
}

TEST(VectorHelpers, RotationsTurnTheAxes) {
  const float a = 0.7f;
  expectVec(VecTransform({0, 0, 1}, MatRotationY(a)), {std::sin(a), 0, std::cos(a)});
  expectVec(VecTransform({1, 0, 0}, MatRotationY(a)), {std::cos(a), 0, -std::sin(a)});
  expectVec(VecTransform({1, 0, 0}, MatRotationZ(a)), {std::cos(a), std::sin(a), 0});
  expectVec(VecTransform({0, 1, 0}, MatRotationZ(a)), {-std::sin(a), std::cos(a), 0});
  // a then b for row vectors.
  const Mat4 ab = MatMultiply(MatRotationY(a), MatTranslation({1, 2, 3}));
  // Rotating after the move would turn (1, 2, 4) instead.
  expectVec(VecTransform({0, 0, 1}, ab), {std::sin(a) + 1, 2, std::cos(a) + 3});
}

}  // namespace
