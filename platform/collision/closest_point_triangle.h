// Closest point on a triangle to a point.
#pragma once

#include <initializer_list>

#include "platform/collision/dvec3.h"

namespace mirage {

// The point of triangle (a, b, c) nearest to p. Follows Ericson's Voronoi-region walk
// ("Real-Time Collision Detection", 5.1.5): decide which vertex, edge or face region of the
// triangle p projects into and return the projection onto that feature. A triangle whose
// corners are collinear (or coincide) has no face region; it is treated as its three edges.
DVec3 closestPointOnTriangle(DVec3 p, DVec3 a, DVec3 b, DVec3 c);

// The same walk for a triangle given as corner a and edges ab, ac with their dot products
// (ab.ab, ab.ac, ac.ac) already worked out, as the collision data keeps them; the arithmetic
// is the one above, so both give the same answer to the last bit. The triangle must not be
// flat (ab x ac nonzero).
DVec3 closestPointOnTriangle(DVec3 p, DVec3 a, DVec3 ab, DVec3 ac, double abab, double abac,
                             double acac);

// Closest point on segment (a, b) to p, clamped to the segment.
DVec3 closestPointOnSegment(DVec3 p, DVec3 a, DVec3 b);

// ---- implementation ----

inline DVec3 closestPointOnSegment(DVec3 p, DVec3 a, DVec3 b) {
  const DVec3 ab = b - a;
  const double len2 = lengthSq(ab);
  if (len2 <= 0) return a;
  double t = dot(p - a, ab) / len2;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + ab * t;
}

namespace detail {

// Nearest of the three edges: the answer for a triangle without an interior.
inline DVec3 closestOnEdges(DVec3 p, DVec3 a, DVec3 b, DVec3 c) {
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

}  // namespace detail

inline DVec3 closestPointOnTriangle(DVec3 p, DVec3 a, DVec3 b, DVec3 c) {
  const DVec3 ab = b - a;
  const DVec3 ac = c - a;
  if (lengthSq(cross(ab, ac)) == 0) return detail::closestOnEdges(p, a, b, c);
  return closestPointOnTriangle(p, a, ab, ac, dot(ab, ab), dot(ab, ac), dot(ac, ac));
}

inline DVec3 closestPointOnTriangle(DVec3 p, DVec3 a, DVec3 ab, DVec3 ac, double abab, double abac,
                                    double acac) {
  // Step 1: vertex region of a. (d1, d2: the edges against a->p.)
  const DVec3 ap = p - a;
  const double d1 = dot(ab, ap);
  const double d2 = dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;

  // Step 2: vertex region of b. (d3, d4: the edges against b->p, which is a->p - ab.)
  const double d3 = d1 - abab;
  const double d4 = d2 - abac;
  if (d3 >= 0 && d4 <= d3) return a + ab;

  // Step 3: edge region of ab.
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));

  // Step 4: vertex region of c. (d5, d6: the edges against c->p, which is a->p - ac.)
  const double d5 = d1 - abac;
  const double d6 = d2 - acac;
  if (d6 >= 0 && d5 <= d6) return a + ac;

  // Step 5: edge region of ac.
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));

  // Step 6: edge region of bc.
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return a + ab + (ac - ab) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }

  // Step 7: face region. va, vb, vc are all positive here, so the barycentric weights lie
  // in [0, 1] and the point stays on the triangle however thin it is.
  const double denom = 1.0 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace mirage
