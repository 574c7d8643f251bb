// Slow, independent double-precision references for the collision tests. None of them
// shares code with the platform's geometric tests: distances come from projection plus
// edge checks and from one-dimensional searches over the segment parameter, which work
// because the distance from a moving point on a segment to a convex set is convex.
#pragma once

#include <random>

#include "platform/platform.h"

namespace mirage::ref {

struct P3 {
  long double x, y, z;
};

P3 of(Vec3 v);
long double pointSegmentDistSq(P3 p, P3 a, P3 b);
long double pointTriangleDistSq(P3 p, P3 a, P3 b, P3 c);
long double segmentSegmentDistSq(P3 p1, P3 q1, P3 p2, P3 q2);
long double segmentTriangleDistSq(P3 p, P3 q, P3 a, P3 b, P3 c);

// Solves p + t (q - p) = a + u (b - a) + v (c - a) by Cramer's rule. `margin` is how far the
// answer is from changing (the smallest of t, 1 - t, u, v, 1 - u - v, scaled); cases with a
// tiny margin are left to the boundary tables.
struct Crossing {
  bool hit;
  P3 point;
  long double margin;
  bool solvable;  // false for a segment parallel to the plane or a flat triangle
};
Crossing segmentCrossing(P3 p, P3 q, P3 a, P3 b, P3 c);

// Random floats for the generated cases.
struct Rng {
  std::mt19937 gen;
  explicit Rng(uint32_t seed) : gen(seed) {}
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
  Vec3 point(float extent) {
    return {uniform(-extent, extent), uniform(-extent, extent), uniform(-extent, extent)};
  }
};

}  // namespace mirage::ref
