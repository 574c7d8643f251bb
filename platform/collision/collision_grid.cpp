// Builds the collision grid: a uniform grid over the triangles' bounds, each triangle listed
// in every cell its box overlaps, split per row into the triangles beginning in a cell and
// those reaching it from the left (counted first, then filled, so the lists sit in one array).
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/collision/collision_data.h"

namespace mirage {

namespace {

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Record normal: (v1 - v0) x (v2 - v0) at unit length, or (-1, -1, -1) without a usable one.
Vec3 recordNormal(const CollisionTriangle& t, DVec3* unit) {
  const DVec3 a = toDouble(t.vertex[0]);
  const DVec3 n = cross(toDouble(t.vertex[1]) - a, toDouble(t.vertex[2]) - a);
  const double lenSq = lengthSq(n);
  if (!(lenSq >= kDegenerateCrossSq)) {
    *unit = {0, 0, 0};
    return {-1, -1, -1};
  }
  *unit = n * (1.0 / std::sqrt(lenSq));
  return toFloat(*unit);
}

}  // namespace

void CellLists::resize(size_t n) {
  poly.resize(n + kRejectGroup - 1);
  for (std::vector<float>* v : {&nx, &ny, &nz, &offset, &loX, &loY, &loZ, &hiX, &hiY, &hiZ}) {
    v->resize(n + kRejectGroup - 1);
  }
}

void CellLists::set(size_t i, const CellItem& item) {
  poly[i] = item.poly;
  nx[i] = item.normal[0];
  ny[i] = item.normal[1];
  nz[i] = item.normal[2];
  offset[i] = item.offset;
  loX[i] = item.lo[0];
  loY[i] = item.lo[1];
  loZ[i] = item.lo[2];
  hiX[i] = item.hi[0];
  hiY[i] = item.hi[1];
  hiZ[i] = item.hi[2];
}

std::shared_ptr<CollisionData> buildCollisionData(std::vector<CollisionTriangle> triangles, int nx,
                                                  int ny, int nz, std::string* reason,
                                                  uint64_t maxEntries) {
  std::string unused;
  std::string& why = reason ? *reason : unused;
  if (nx < 1 || ny < 1 || nz < 1) {
    why = "a collision grid needs at least one cell along each axis";
    return nullptr;
  }
  if (int64_t(nx) * ny * nz > kMaxCollisionCells) {
    why = "a collision grid of " + std::to_string(int64_t(nx) * ny * nz) +
          " cells is more than the " + std::to_string(kMaxCollisionCells) + " it may hold";
    return nullptr;
  }

  auto data = std::make_shared<CollisionData>();
  data->triangles = std::move(triangles);
  data->nx = nx;
  data->ny = ny;
  data->nz = nz;
  const size_t count = data->triangles.size();
  data->records.resize(count);
  data->prep.resize(count);
  data->sides.resize(count);
  data->usable.resize(count);
  data->mark.assign(count, 0);

  // Step 1: records, exact-test terms, the list entry (box and plane) of every triangle, and
  // the bounds of every usable one.
  std::vector<CellItem> entry(count);
  DVec3 lo{0, 0, 0}, hi{0, 0, 0};
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    const CollisionTriangle& t = data->triangles[i];
    PreparedTriangle& p = data->prep[i];
    CellItem& c = entry[i];
    DVec3 unit;
    PolyHit& record = data->records[i];
    record.valid = 1;
    record.contact = {0, 0, 0};
    record.frameNo = t.frameNo;
    record.polyNo = int32_t(i);
    record.meshNo = t.meshNo;
    for (int k = 0; k < 3; ++k) record.vertex[k] = t.vertex[k];
    record.normal = recordNormal(t, &unit);
    const bool ok = finite(t.vertex[0]) && finite(t.vertex[1]) && finite(t.vertex[2]);
    data->usable[i] = ok ? 1 : 0;
    p.a = toDouble(t.vertex[0]);
    p.ab = toDouble(t.vertex[1]) - p.a;
    p.ac = toDouble(t.vertex[2]) - p.a;
    p.abab = dot(p.ab, p.ab);
    p.abac = dot(p.ab, p.ac);
    p.acac = dot(p.ac, p.ac);
    p.flat = lengthSq(cross(p.ab, p.ac)) == 0;
    if (ok && lengthSq(unit) > 0) {
      // Each side's normal lies in the plane, at right angles to the side, away from the
      // opposite corner.
      const DVec3 corner[3] = {p.a, p.a + p.ab, p.a + p.ac};
      TriangleSides& s = data->sides[i];
      for (int k = 0; k < 3; ++k) {
        const DVec3 from = corner[k], to = corner[(k + 1) % 3], other = corner[(k + 2) % 3];
        DVec3 m = cross(to - from, unit);
        const double len = std::sqrt(lengthSq(m));
        if (!(len > 0)) continue;
        m = m * (1.0 / len);
        if (dot(m, other - from) > 0) m = m * -1.0;
        s.sideNormal[s.count] = m;
        s.sideOffset[s.count] = dot(m, from);
        ++s.count;
      }
    }
    c.poly = uint32_t(i);
    const DVec3 planeNormal = ok ? unit : DVec3{0, 0, 0};
    c.normal[0] = float(planeNormal.x);
    c.normal[1] = float(planeNormal.y);
    c.normal[2] = float(planeNormal.z);
    c.offset = float(dot(planeNormal, p.a));
    for (int k = 0; k < 3; ++k) {
      const float* v0 = &t.vertex[0].x;
      const float* v1 = &t.vertex[1].x;
      const float* v2 = &t.vertex[2].x;
      c.lo[k] = std::min({v0[k], v1[k], v2[k]});
      c.hi[k] = std::max({v0[k], v1[k], v2[k]});
    }
    if (!ok) continue;
    const DVec3 tlo{c.lo[0], c.lo[1], c.lo[2]};
    const DVec3 thi{c.hi[0], c.hi[1], c.hi[2]};
    if (!any) {
      lo = tlo;
      hi = thi;
      any = true;
    } else {
      lo = {std::min(lo.x, tlo.x), std::min(lo.y, tlo.y), std::min(lo.z, tlo.z)};
      hi = {std::max(hi.x, thi.x), std::max(hi.y, thi.y), std::max(hi.z, thi.z)};
    }
  }
  data->empty = !any;
  data->boundsLo = lo;
  data->boundsHi = hi;
  data->origin = lo;
  const DVec3 extent = hi - lo;
  auto cellOf = [](double e, int n) { return e > 0 ? e / n : 1.0; };
  data->cellSize = {cellOf(extent.x, nx), cellOf(extent.y, ny), cellOf(extent.z, nz)};
  data->cellsPerUnit[0] = 1.0 / data->cellSize.x;
  data->cellsPerUnit[1] = 1.0 / data->cellSize.y;
  data->cellsPerUnit[2] = 1.0 / data->cellSize.z;
  data->cellCount[0] = nx;
  data->cellCount[1] = ny;
  data->cellCount[2] = nz;
  const double reach = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                                 std::fabs(hi.y), std::fabs(hi.z)});
  data->slack = 1e-9 * (1 + reach);
  data->coordReach = reach;

  // The entries are counted in 64 bits and bounded before anything is allocated for them: a
  // stage of large triangles over a fine grid asks for billions, past what a 32-bit offset
  // holds. Below the bound the 32-bit offsets cannot wrap.
  uint64_t entries = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!data->usable[i]) continue;
    uint64_t covered = 1;
    for (int axis = 0; axis < 3; ++axis) {
      covered *= uint64_t(collisionCellIndex(*data, axis, entry[i].hi[axis]) -
                          collisionCellIndex(*data, axis, entry[i].lo[axis]) + 1);
    }
    entries += covered;
  }
  if (entries > maxEntries) {
    why = "the collision grid would need " + std::to_string(entries) + " entries, more than the " +
          std::to_string(maxEntries) + " it may hold";
    return nullptr;
  }

  // Step 2: count the entries of each slot (a triangle goes into the "begins here" slot of
  // its first cell along x in each row, into the "reaches here" slot of the others), then
  // lay the slots out back to back.
  const size_t cells = size_t(nx) * ny * nz;
  const size_t slots = 2 * cells;
  data->slotStart.assign(slots + 1, 0);
  auto forEachSlot = [&](size_t i, auto&& visit) {
    const CellItem& c = entry[i];
    const int x0 = collisionCellIndex(*data, 0, c.lo[0]),
              x1 = collisionCellIndex(*data, 0, c.hi[0]);
    const int y0 = collisionCellIndex(*data, 1, c.lo[1]),
              y1 = collisionCellIndex(*data, 1, c.hi[1]);
    const int z0 = collisionCellIndex(*data, 2, c.lo[2]),
              z1 = collisionCellIndex(*data, 2, c.hi[2]);
    for (int z = z0; z <= z1; ++z) {
      for (int y = y0; y <= y1; ++y) {
        const size_t row = rowSlot(*data, y, z);
        visit(row + size_t(nx) + size_t(x0));
        for (int x = x0 + 1; x <= x1; ++x) visit(row + size_t(x));
      }
    }
  };
  for (size_t i = 0; i < count; ++i) {
    if (data->usable[i]) forEachSlot(i, [&](size_t slot) { ++data->slotStart[slot + 1]; });
  }
  for (size_t s = 0; s < slots; ++s) data->slotStart[s + 1] += data->slotStart[s];
  // A query reads at most one row of cells along x at a time.
  uint32_t longestRow = 0;
  for (size_t row = 0; row < slots; row += 2 * size_t(nx)) {
    longestRow = std::max(longestRow, data->slotStart[row + 2 * size_t(nx)] - data->slotStart[row]);
  }
  data->keepScratch.resize(longestRow);
  data->rejectScratch.resize(wholeRejectGroups(longestRow));

  // Step 3: fill, in ascending triangle order within each slot.
  data->items.resize(data->slotStart[slots]);
  std::vector<uint32_t> fill(data->slotStart.begin(), data->slotStart.end() - 1);
  for (size_t i = 0; i < count; ++i) {
    if (!data->usable[i]) continue;
    forEachSlot(i, [&](size_t slot) { data->items.set(fill[slot]++, entry[i]); });
  }
  return data;
}

}  // namespace mirage
