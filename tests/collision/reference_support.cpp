/*
 * Computes squared distances between points, segments and triangles, and the point where a segment
 * meets a triangle. Segment distance queries slide a point along one segment and minimise its
 * distance to the other shape, so they rest on the point queries. The crossing test solves a
 * linear system and uses no distance code.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "reference.h"

namespace mirage::ref {

namespace {

P3 sub(P3 a, P3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P3 add(P3 a, P3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
P3 mul(P3 a, long double s) {
  return {a.x * s, a.y * s, a.z * s};
}
long double dotp(P3 a, P3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
P3 crossp(P3 a, P3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
P3 lerp(P3 a, P3 b, long double t) {
  return add(a, mul(sub(b, a), t));
}

// Minimum of a convex function on [0, 1] by ternary search.
long double minimise(const std::function<long double(long double)>& f) {
  long double lo = 0, hi = 1;
  for (int i = 0; i < 200; ++i) {
    // Each pass keeps two thirds of the interval, about 6e-36 of it after 200. On a tie, convexity
    // leaves a minimum above m1.
    const long double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (f(m1) < f(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return std::min({f(0), f(1), f((lo + hi) / 2)});
}

}  // namespace

P3 of(Vec3 v) {
  return {v.x, v.y, v.z};
}

long double pointSegmentDistSq(P3 p, P3 a, P3 b) {
  const P3 ab = sub(b, a);
  const long double len2 = dotp(ab, ab);
  long double t = len2 > 0 ? dotp(sub(p, a), ab) / len2 : 0;
  t = std::clamp<long double>(t, 0, 1);
  const P3 d = sub(p, lerp(a, b, t));
  return dotp(d, d);
}

long double pointTriangleDistSq(P3 p, P3 a, P3 b, P3 c) {
  long double best = std::min(
      {pointSegmentDistSq(p, a, b), pointSegmentDistSq(p, b, c), pointSegmentDistSq(p, c, a)});
  // Projection onto the plane, kept when it falls inside (barycentric signs agree).
  const P3 n = crossp(sub(b, a), sub(c, a));
  const long double n2 = dotp(n, n);
  if (n2 > 0) {
    // dist carries a factor |n|, hence the divisions by n2: with n = (0, 0, 4) and p 3 above the
    // plane, dist is 12, the offset 12 / 16 * n = (0, 0, 3) and the square 144 / 16 = 9.
    const long double dist = dotp(n, sub(p, a));
    const P3 proj = sub(p, mul(n, dist / n2));
    const long double u = dotp(n, crossp(sub(b, proj), sub(c, proj)));
    const long double v = dotp(n, crossp(sub(c, proj), sub(a, proj)));
    const long double w = dotp(n, crossp(sub(a, proj), sub(b, proj)));
    if (u >= 0 && v >= 0 && w >= 0) best = std::min(best, dist * dist / n2);
  }
  return best;
}

long double segmentSegmentDistSq(P3 p1, P3 q1, P3 p2, P3 q2) {
  return minimise([&](long double s) { return pointSegmentDistSq(lerp(p1, q1, s), p2, q2); });
}

long double segmentTriangleDistSq(P3 p, P3 q, P3 a, P3 b, P3 c) {
  // The squared distance is not convex where it is 0 on a crossing, but the distance is; so
  // minimise the distance itself.
  const long double d = minimise(
      [&](long double s) { return std::sqrt(pointTriangleDistSq(lerp(p, q, s), a, b, c)); });
  return d * d;
}

Crossing segmentCrossing(P3 p, P3 q, P3 a, P3 b, P3 c) {
  // Columns: (q - p), -(b - a), -(c - a); right-hand side a - p.
  const P3 c0 = sub(q, p), c1 = mul(sub(b, a), -1), c2 = mul(sub(c, a), -1);
  const P3 rhs = sub(a, p);
  const long double det = dotp(c0, crossp(c1, c2));
  const P3 n = crossp(sub(b, a), sub(c, a));
  const long double scale = std::sqrt(dotp(c0, c0) * dotp(n, n));
  // det is scale times the cosine of the angle between segment and normal, so the cutoff does not
  // depend on size.
  if (scale == 0 || std::fabs(det) < 1e-9L * scale) return {false, {0, 0, 0}, 0, false};
  const long double t = dotp(rhs, crossp(c1, c2)) / det;
  const long double u = dotp(c0, crossp(rhs, c2)) / det;
  const long double v = dotp(c0, crossp(c1, rhs)) / det;
  // Negative when outside: t = 0.5, u = 0.2, v = 0.9 gives 1 - u - v = -0.1, so no hit and a
  // reported margin of 0.1.
  const long double margin = std::min({t, 1 - t, u, v, 1 - u - v});
  return {margin >= 0, lerp(p, q, t), std::fabs(margin), true};
}

}  // namespace mirage::ref
