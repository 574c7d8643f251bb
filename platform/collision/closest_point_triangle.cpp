#include "platform/collision/closest_point_triangle.h"

#include <initializer_list>

namespace mirage {

DVec3 closestPointOnSegment(DVec3 p, DVec3 a, DVec3 b) {
  const DVec3 ab = b - a;
  const double len2 = lengthSq(ab);
  if (len2 <= 0) return a;
  double t = dot(p - a, ab) / len2;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + ab * t;
}

namespace {

// Nearest of the three edges: the answer for a triangle without an interior.
DVec3 closestOnEdges(DVec3 p, DVec3 a, DVec3 b, DVec3 c) {
  DVec3 best = closestPointOnSegment(p, a, b);
  double bestSq = lengthSq(p - best);
  for (DVec3 q : {closestPointOnSegment(p, b, c), closestPointOnSegment(p, c, a)}) {
    const double d = lengthSq(p - q);
    if (d < bestSq) {
      bestSq = d;
      best = q;
    }
  }
  return best;
}

}  // namespace

DVec3 closestPointOnTriangle(DVec3 p, DVec3 a, DVec3 b, DVec3 c) {
  const DVec3 ab = b - a;
  const DVec3 ac = c - a;
  if (lengthSq(cross(ab, ac)) == 0) return closestOnEdges(p, a, b, c);

  // Step 1: vertex region of a.
  const DVec3 ap = p - a;
  const double d1 = dot(ab, ap);
  const double d2 = dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;

  // Step 2: vertex region of b.
  const DVec3 bp = p - b;
  const double d3 = dot(ab, bp);
  const double d4 = dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;

  // Step 3: edge region of ab.
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));

  // Step 4: vertex region of c.
  const DVec3 cp = p - c;
  const double d5 = dot(ab, cp);
  const double d6 = dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;

  // Step 5: edge region of ac.
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));

  // Step 6: edge region of bc.
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }

  // Step 7: face region. va, vb, vc are all positive here, so the barycentric weights lie
  // in [0, 1] and the point stays on the triangle however thin it is.
  const double denom = 1.0 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace mirage
