// Sphere and capsule queries over the collision grid. A query visits only the cells that can
// hold an answer, looks at each triangle once (a per-query stamp), rejects by box and plane,
// runs the exact distance test, and returns the hits in ascending polygon number.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/collision/closest_point_triangle.h"
#include "platform/collision/collision_data.h"
#include "platform/collision/segment_triangle_distance.h"

namespace mirage {

bool sphereTouchesTriangle(DVec3 centre, double radius, const Vec3 (&v)[3], Vec3* contact) {
  const DVec3 near = closestPointOnTriangle(centre, toDouble(v[0]), toDouble(v[1]), toDouble(v[2]));
  if (lengthSq(near - centre) > radius * radius) return false;
  *contact = toFloat(near);
  return true;
}

bool capsuleTouchesTriangle(DVec3 a, DVec3 b, double radius, const Vec3 (&v)[3]) {
  return segmentTriangleDistSq(a, b, toDouble(v[0]), toDouble(v[1]), toDouble(v[2])) <=
         radius * radius;
}

PolyHitList makeHitList(const CollisionData& data, std::vector<CollisionData::Found>& found) {
  if (found.empty()) return PolyHitList{0, nullptr};
  std::sort(
      found.begin(), found.end(),
      [](const CollisionData::Found& x, const CollisionData::Found& y) { return x.poly < y.poly; });
  auto* out = static_cast<PolyHit*>(std::malloc(found.size() * sizeof(PolyHit)));
  if (!out) return PolyHitList{0, nullptr};
  for (size_t i = 0; i < found.size(); ++i) {
    const CollisionTriangle& t = data.triangles[found[i].poly];
    PolyHit& h = out[i];
    h.valid = 1;
    h.contact = found[i].contact;
    h.frameNo = t.frameNo;
    h.polyNo = int32_t(found[i].poly);
    h.meshNo = t.meshNo;
    h.vertex[0] = t.vertex[0];
    h.vertex[1] = t.vertex[1];
    h.vertex[2] = t.vertex[2];
    h.normal = data.normals[found[i].poly];
  }
  return PolyHitList{int32_t(found.size()), out};
}

namespace {

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// sphereTouchesTriangle with the triangle's edge products taken from the prepared data.
bool preparedSphereTouches(const CollisionData& data, uint32_t t, DVec3 centre, double radius,
                           Vec3* contact) {
  const PreparedTriangle& p = data.prep[t];
  if (p.flat) return sphereTouchesTriangle(centre, radius, data.triangles[t].vertex, contact);
  const DVec3 near = closestPointOnTriangle(centre, p.a, p.ab, p.ac, p.abab, p.abac, p.acac);
  if (lengthSq(near - centre) > radius * radius) return false;
  *contact = toFloat(near);
  return true;
}

// Starts a query: a fresh stamp (clearing the marks when the counter wraps) and an empty
// list of found polygons.
void beginQuery(const CollisionData& data) {
  if (++data.stamp == 0) {
    std::fill(data.mark.begin(), data.mark.end(), 0);
    data.stamp = 1;
  }
  data.found.clear();
}

// The box of cell (x, y, z). Cells on the grid's border reach out without end, because the
// cell index clamps outside coordinates into them.
Box cellBox(const CollisionData& data, int x, int y, int z) {
  constexpr double kFar = std::numeric_limits<double>::max();
  const int idx[3] = {x, y, z};
  const int n[3] = {data.nx, data.ny, data.nz};
  const double o[3] = {data.origin.x, data.origin.y, data.origin.z};
  const double s[3] = {data.cellSize.x, data.cellSize.y, data.cellSize.z};
  double lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = idx[k] == 0 ? -kFar : o[k] + idx[k] * s[k];
    hi[k] = idx[k] == n[k] - 1 ? kFar : o[k] + (idx[k] + 1) * s[k];
  }
  return Box{{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}};
}

size_t cellNumber(const CollisionData& data, int x, int y, int z) {
  return size_t(x) + size_t(data.nx) * (size_t(y) + size_t(data.ny) * z);
}

bool boxesMiss(const CollisionData& data, DVec3 lo, DVec3 hi) {
  return hi.x < data.boundsLo.x || lo.x > data.boundsHi.x || hi.y < data.boundsLo.y ||
         lo.y > data.boundsHi.y || hi.z < data.boundsLo.z || lo.z > data.boundsHi.z;
}

Box itemBox(const CellItem& item) {
  return Box{{item.lo[0], item.lo[1], item.lo[2]}, {item.hi[0], item.hi[1], item.hi[2]}};
}

// Signed distance of p from an entry's plane (in floats, so good to planeSlack).
double planeDistance(const CellItem& item, DVec3 p) {
  return double(item.normal[0]) * p.x + double(item.normal[1]) * p.y +
         double(item.normal[2]) * p.z - double(item.offset);
}

// How far the float copy of a plane may put a point of this query off: the normal's and
// the offset's rounding (about 6e-8 relative each) times the sizes involved, with room.
double planeSlack(const CollisionData& data, DVec3 p, DVec3 q, double radius) {
  const double size = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z), std::fabs(q.x),
                                std::fabs(q.y), std::fabs(q.z)}) +
                      radius + data.coordReach;
  return 1e-6 * (1 + size);
}

// Reads one cell's list: each triangle once per query (the stamp), rejected from the list's
// own copy of its box and plane when it can be, else given the exact test.
template <typename Reject, typename Exact>
void scanCell(const CollisionData& data, size_t cell, int frame, Reject&& reject,
              Exact&& exact) {
  Vec3 contact{0, 0, 0};
  ++data.lastQuery.cellsVisited;
  const CellItem* it = data.items.data() + data.cellStart[cell];
  const CellItem* end = data.items.data() + data.cellStart[cell + 1];
  data.lastQuery.itemsRead += uint32_t(end - it);
  uint32_t* mark = data.mark.data();
  const uint32_t stamp = data.stamp;
  for (; it != end; ++it) {
    const uint32_t t = it->poly;
    if (mark[t] == stamp) continue;
    mark[t] = stamp;
    if (reject(*it)) continue;
    if (frame >= 0 && data.triangles[t].frameNo != frame) continue;
    ++data.lastQuery.exactTests;
    if (exact(t, &contact)) data.found.push_back({t, contact});
  }
}

}  // namespace

PolyHitList querySphere(const CollisionData& data, int frame, Vec3 centre, float radius) {
  data.lastQuery = CollisionData::QueryStats{};
  if (data.empty || !(radius >= 0) || !finite(centre) || !std::isfinite(radius)) {
    return PolyHitList{0, nullptr};
  }
  const DVec3 c = toDouble(centre);
  const double r = radius;
  const double reach = r + data.slack;
  const DVec3 lo = c - DVec3{reach, reach, reach};
  const DVec3 hi = c + DVec3{reach, reach, reach};
  if (boxesMiss(data, lo, hi)) return PolyHitList{0, nullptr};
  beginQuery(data);

  // Step 1: the sphere must reach the triangle's plane and its box.
  const double planeReach = reach + planeSlack(data, c, c, r);
  auto reject = [&](const CellItem& item) {
    return std::fabs(planeDistance(item, c)) > planeReach ||
           !sphereReachesBox(c, reach, itemBox(item));
  };
  // Step 2: the exact distance, at most the radius.
  auto exact = [&](uint32_t t, Vec3* contact) {
    return preparedSphereTouches(data, t, c, r, contact);
  };

  // Every cell the sphere's box overlaps that the sphere itself reaches.
  const int x0 = collisionCellIndex(data, 0, lo.x), x1 = collisionCellIndex(data, 0, hi.x);
  const int y0 = collisionCellIndex(data, 1, lo.y), y1 = collisionCellIndex(data, 1, hi.y);
  const int z0 = collisionCellIndex(data, 2, lo.z), z1 = collisionCellIndex(data, 2, hi.z);
  for (int z = z0; z <= z1; ++z) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (!sphereReachesBox(c, reach, cellBox(data, x, y, z))) continue;
        scanCell(data, cellNumber(data, x, y, z), frame, reject, exact);
      }
    }
  }
  return makeHitList(data, data.found);
}

PolyHitList queryCapsule(const CollisionData& data, int frame, Vec3 a, Vec3 b, float radius) {
  data.lastQuery = CollisionData::QueryStats{};
  if (data.empty || !(radius >= 0) || !finite(a) || !finite(b) || !std::isfinite(radius)) {
    return PolyHitList{0, nullptr};
  }
  const DVec3 p = toDouble(a);
  const DVec3 q = toDouble(b);
  const double r = radius;
  const double reach = r + data.slack;
  const DVec3 lo = DVec3{std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)} -
                   DVec3{reach, reach, reach};
  const DVec3 hi = DVec3{std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)} +
                   DVec3{reach, reach, reach};
  if (boxesMiss(data, lo, hi)) return PolyHitList{0, nullptr};
  beginQuery(data);

  // Step 1: the capsule must not lie wholly beyond one side of the triangle's plane, and
  // must reach its box.
  const CapsuleBoxCull boxCull(p, q, reach);
  const double planeReach = reach + planeSlack(data, p, q, r);
  auto reject = [&](const CellItem& item) {
    const double sp = planeDistance(item, p);
    const double sq = planeDistance(item, q);
    if ((sp > planeReach && sq > planeReach) || (sp < -planeReach && sq < -planeReach)) {
      return true;
    }
    return !boxCull.reaches(itemBox(item));
  };
  // Step 2: the exact distance, at most the radius.
  auto exact = [&](uint32_t t, Vec3*) {
    return capsuleTouchesTriangle(p, q, r, data.triangles[t].vertex);
  };

  // Walk the grid along the axis the segment crosses most cells of. For each slice of cells
  // across that axis, only the part of the segment within reach of the slice matters; its
  // box, grown by the radius, picks the cells of the slice, and each is kept only when the
  // capsule reaches it.
  const DVec3 d = q - p;
  const double span[3] = {std::fabs(d.x) / data.cellSize.x, std::fabs(d.y) / data.cellSize.y,
                          std::fabs(d.z) / data.cellSize.z};
  const int major = span[0] >= span[1] && span[0] >= span[2] ? 0 : (span[1] >= span[2] ? 1 : 2);
  const int u = (major + 1) % 3;
  const int v = (major + 2) % 3;
  const double pArr[3] = {p.x, p.y, p.z};
  const double dArr[3] = {d.x, d.y, d.z};
  const double loArr[3] = {lo.x, lo.y, lo.z};
  const double hiArr[3] = {hi.x, hi.y, hi.z};
  const double origin[3] = {data.origin.x, data.origin.y, data.origin.z};
  const double size[3] = {data.cellSize.x, data.cellSize.y, data.cellSize.z};
  const int count[3] = {data.nx, data.ny, data.nz};

  const int m0 = collisionCellIndex(data, major, loArr[major]);
  const int m1 = collisionCellIndex(data, major, hiArr[major]);
  int cell[3];
  for (int i = m0; i <= m1; ++i) {
    // Step 1: the parameter range of the segment within reach of slice i.
    double t0 = 0, t1 = 1;
    if (dArr[major] != 0) {
      const double sliceLo =
          i == 0 ? -std::numeric_limits<double>::max() : origin[major] + i * size[major] - reach;
      const double sliceHi = i == count[major] - 1 ? std::numeric_limits<double>::max()
                                                   : origin[major] + (i + 1) * size[major] + reach;
      double ta = (sliceLo - pArr[major]) / dArr[major];
      double tb = (sliceHi - pArr[major]) / dArr[major];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(0.0, ta);
      t1 = std::min(1.0, tb);
      if (t0 > t1) continue;
    }
    // Step 2: the cells across the slice that the part of the segment can reach.
    const double pu0 = pArr[u] + dArr[u] * t0, pu1 = pArr[u] + dArr[u] * t1;
    const double pv0 = pArr[v] + dArr[v] * t0, pv1 = pArr[v] + dArr[v] * t1;
    const int u0 = collisionCellIndex(data, u, std::min(pu0, pu1) - reach);
    const int u1 = collisionCellIndex(data, u, std::max(pu0, pu1) + reach);
    const int v0 = collisionCellIndex(data, v, std::min(pv0, pv1) - reach);
    const int v1 = collisionCellIndex(data, v, std::max(pv0, pv1) + reach);
    cell[major] = i;
    for (int j = u0; j <= u1; ++j) {
      cell[u] = j;
      for (int k = v0; k <= v1; ++k) {
        cell[v] = k;
        // Step 3: keep the cell only when the capsule reaches it.
        if (!boxCull.reaches(cellBox(data, cell[0], cell[1], cell[2]))) continue;
        scanCell(data, cellNumber(data, cell[0], cell[1], cell[2]), frame, reject, exact);
      }
    }
  }
  return makeHitList(data, data.found);
}

PolyHitList bruteForceSphere(const CollisionData& data, int frame, Vec3 centre, float radius) {
  if (!(radius >= 0) || !finite(centre) || !std::isfinite(radius)) return PolyHitList{0, nullptr};
  const DVec3 c = toDouble(centre);
  data.found.clear();
  Vec3 contact;
  for (uint32_t t = 0; t < data.triangles.size(); ++t) {
    if (!data.usable[t] || (frame >= 0 && data.triangles[t].frameNo != frame)) continue;
    if (preparedSphereTouches(data, t, c, radius, &contact)) data.found.push_back({t, contact});
  }
  return makeHitList(data, data.found);
}

PolyHitList bruteForceCapsule(const CollisionData& data, int frame, Vec3 a, Vec3 b, float radius) {
  if (!(radius >= 0) || !finite(a) || !finite(b) || !std::isfinite(radius)) {
    return PolyHitList{0, nullptr};
  }
  const DVec3 p = toDouble(a), q = toDouble(b);
  data.found.clear();
  for (uint32_t t = 0; t < data.triangles.size(); ++t) {
    if (!data.usable[t] || (frame >= 0 && data.triangles[t].frameNo != frame)) continue;
    if (capsuleTouchesTriangle(p, q, radius, data.triangles[t].vertex)) {
      data.found.push_back({t, {0, 0, 0}});
    }
  }
  return makeHitList(data, data.found);
}

}  // namespace mirage
