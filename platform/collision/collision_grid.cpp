// Builds the collision grid: a uniform grid over the triangles' bounds, each triangle listed
// in every cell its box overlaps, split per row into the triangles beginning in a cell and
// those reaching it from the left (counted first, then filled, so the lists sit in one array).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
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
  // An empty box (lo above hi, both infinite) is beyond every query's reach.
  CellGroup none;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (size_t k = 0; k < kRejectGroup; ++k) {
    none.nx[k] = none.ny[k] = none.nz[k] = none.offset[k] = 0;
    none.loX[k] = none.loY[k] = none.loZ[k] = kInf;
    none.hiX[k] = none.hiY[k] = none.hiZ[k] = -kInf;
    none.item[k] = 0;
  }
  groups.assign(wholeRejectGroups(n) / kRejectGroup, none);
}

void CellLists::set(size_t i, const CellItem& item) {
  CellGroup& g = groups[i / kRejectGroup];
  const size_t k = i % kRejectGroup;
  g.item[k] = item.item;
  g.nx[k] = item.normal[0];
  g.ny[k] = item.normal[1];
  g.nz[k] = item.normal[2];
  g.offset[k] = item.offset;
  g.loX[k] = item.lo[0];
  g.loY[k] = item.lo[1];
  g.loZ[k] = item.lo[2];
  g.hiX[k] = item.hi[0];
  g.hiY[k] = item.hi[1];
  g.hiZ[k] = item.hi[2];
}

namespace {

// The result record of triangle i with everything but the contact point filled in.
PolyHit resultRecord(const CollisionTriangle& t, size_t i, DVec3* unit) {
  PolyHit record;
  record.valid = 1;
  record.contact = {0, 0, 0};
  record.frameNo = t.frameNo;
  record.polyNo = int32_t(i);
  record.meshNo = t.meshNo;
  for (int k = 0; k < 3; ++k) record.vertex[k] = t.vertex[k];
  record.normal = recordNormal(t, unit);
  return record;
}

// What the exact sphere test reads: corner 0, the edges from it and their dot products.
PreparedTriangle prepareTriangle(const CollisionTriangle& t) {
  PreparedTriangle p;
  p.a = toDouble(t.vertex[0]);
  p.ab = toDouble(t.vertex[1]) - p.a;
  p.ac = toDouble(t.vertex[2]) - p.a;
  p.abab = dot(p.ab, p.ab);
  p.abac = dot(p.ab, p.ac);
  p.acac = dot(p.ac, p.ac);
  p.flat = lengthSq(cross(p.ab, p.ac)) == 0;
  return p;
}

// Each side's normal lies in the plane (unit normal `unit`), at right angles to the side,
// away from the opposite corner.
TriangleSides triangleSides(const PreparedTriangle& p, DVec3 unit) {
  TriangleSides s;
  const DVec3 corner[3] = {p.a, p.a + p.ab, p.a + p.ac};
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
  return s;
}

// The list entry of triangle i: its box, and its plane when it has one.
CellItem cellItem(const CollisionTriangle& t, size_t i, const PreparedTriangle& p,
                  DVec3 planeNormal) {
  CellItem c;
  c.item = uint32_t(i);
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
  return c;
}

// Step 1: records, exact-test terms and the list entry (box and plane) of every triangle,
// by polygon number, and the bounds of the usable ones.
void prepareTriangles(CollisionData& data, std::vector<CellItem>& entry) {
  const size_t count = data.triangles.size();
  data.records.resize(count);
  data.prep.resize(count);
  data.sides.resize(count);
  data.usable.resize(count);
  data.mark.assign(count, 0);
  entry.resize(count);
  DVec3 lo{0, 0, 0}, hi{0, 0, 0};
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    const CollisionTriangle& t = data.triangles[i];
    DVec3 unit;
    data.records[i] = resultRecord(t, i, &unit);
    const bool ok = finite(t.vertex[0]) && finite(t.vertex[1]) && finite(t.vertex[2]);
    data.usable[i] = ok ? 1 : 0;
    const PreparedTriangle& p = data.prep[i] = prepareTriangle(t);
    if (ok && lengthSq(unit) > 0) data.sides[i] = triangleSides(p, unit);
    const CellItem& c = entry[i] = cellItem(t, i, p, ok ? unit : DVec3{0, 0, 0});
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
  data.empty = !any;
  data.boundsLo = lo;
  data.boundsHi = hi;
}

// The grid's cells spread evenly over the bounds, and the rounding allowances that follow
// from the bounds' size.
void placeGrid(CollisionData& data) {
  const DVec3 lo = data.boundsLo, hi = data.boundsHi;
  data.origin = lo;
  const DVec3 extent = hi - lo;
  auto cellOf = [](double e, int n) { return e > 0 ? e / n : 1.0; };
  data.cellSize = {cellOf(extent.x, data.nx), cellOf(extent.y, data.ny), cellOf(extent.z, data.nz)};
  data.cellsPerUnit[0] = 1.0 / data.cellSize.x;
  data.cellsPerUnit[1] = 1.0 / data.cellSize.y;
  data.cellsPerUnit[2] = 1.0 / data.cellSize.z;
  data.cellCount[0] = data.nx;
  data.cellCount[1] = data.ny;
  data.cellCount[2] = data.nz;
  const double reach = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                                 std::fabs(hi.y), std::fabs(hi.z)});
  data.slack = 1e-9 * (1 + reach);
  data.coordReach = reach;
}

// The entries the lists would hold (one per cell a usable triangle's box covers), counted in
// 64 bits: a stage of large triangles over a fine grid asks for billions, past what a 32-bit
// offset holds.
uint64_t countEntries(const CollisionData& data, const std::vector<CellItem>& entry) {
  uint64_t entries = 0;
  for (size_t i = 0; i < entry.size(); ++i) {
    if (!data.usable[i]) continue;
    uint64_t covered = 1;
    for (int axis = 0; axis < 3; ++axis) {
      covered *= uint64_t(collisionCellIndex(data, axis, entry[i].hi[axis]) -
                          collisionCellIndex(data, axis, entry[i].lo[axis]) + 1);
    }
    entries += covered;
  }
  return entries;
}

// Step 2: number the triangles by where they lie (the item order, see CollisionData): by the
// "begins here" slot of their box's first cell, polygon order within it, the unusable ones
// last; then put the per-triangle data in item order.
void orderByCell(CollisionData& data, std::vector<CellItem>& entry) {
  const size_t count = entry.size();
  std::vector<uint64_t> key(count);
  for (size_t i = 0; i < count; ++i) {
    const CellItem& c = entry[i];
    key[i] = data.usable[i]
                 ? rowSlot(data, collisionCellIndex(data, 1, c.lo[1]),
                           collisionCellIndex(data, 2, c.lo[2])) +
                       size_t(data.nx) + size_t(collisionCellIndex(data, 0, c.lo[0]))
                 : std::numeric_limits<uint64_t>::max();
  }
  std::vector<uint32_t> polyAt(count);
  std::iota(polyAt.begin(), polyAt.end(), 0u);
  std::stable_sort(polyAt.begin(), polyAt.end(),
                   [&](uint32_t x, uint32_t y) { return key[x] < key[y]; });

  data.itemOf.resize(count);
  data.usableItems = 0;
  for (size_t k = 0; k < count; ++k) {
    data.itemOf[polyAt[k]] = uint32_t(k);
    data.usableItems += data.usable[polyAt[k]];
  }
  auto inItemOrder = [&](auto& byPoly) {
    std::remove_reference_t<decltype(byPoly)> byItem(count);
    for (size_t k = 0; k < count; ++k) byItem[k] = byPoly[polyAt[k]];
    byPoly.swap(byItem);
  };
  inItemOrder(data.records);
  inItemOrder(data.prep);
  inItemOrder(data.sides);
  inItemOrder(entry);
  for (size_t k = 0; k < count; ++k) entry[k].item = uint32_t(k);
}

// Calls visit(slot) for every slot that lists entry c: in each row its box covers, the
// "begins here" slot of its first cell along x and the "reaches here" slots of the others.
template <typename Visit>
void forEachSlot(const CollisionData& data, const CellItem& c, Visit&& visit) {
  const int x0 = collisionCellIndex(data, 0, c.lo[0]), x1 = collisionCellIndex(data, 0, c.hi[0]);
  const int y0 = collisionCellIndex(data, 1, c.lo[1]), y1 = collisionCellIndex(data, 1, c.hi[1]);
  const int z0 = collisionCellIndex(data, 2, c.lo[2]), z1 = collisionCellIndex(data, 2, c.hi[2]);
  const size_t nx = size_t(data.nx);
  for (int z = z0; z <= z1; ++z) {
    for (int y = y0; y <= y1; ++y) {
      const size_t row = rowSlot(data, y, z);
      visit(row + nx + size_t(x0));
      for (int x = x0 + 1; x <= x1; ++x) visit(row + size_t(x));
    }
  }
}

// Step 3: count the entries of each slot, lay the slots out back to back, and size the
// queries' scratch for the longest row: a query gathers the candidates of a few rows at a
// time, in room for two of the longest.
void laySlots(CollisionData& data, const std::vector<CellItem>& entry) {
  const size_t slots = 2 * size_t(data.nx) * data.ny * data.nz;
  data.slotStart.assign(slots + 1, 0);
  for (size_t i = 0; i < data.usableItems; ++i) {
    forEachSlot(data, entry[i], [&](size_t slot) { ++data.slotStart[slot + 1]; });
  }
  for (size_t s = 0; s < slots; ++s) data.slotStart[s + 1] += data.slotStart[s];
  uint32_t longestRow = 0;
  const size_t rowSlots = 2 * size_t(data.nx);
  for (size_t row = 0; row < slots; row += rowSlots) {
    longestRow = std::max(longestRow, data.slotStart[row + rowSlots] - data.slotStart[row]);
  }
  data.keepScratch.resize(2 * size_t(longestRow) + kRejectGroup);
  data.itemScratch.resize(data.keepScratch.size());
}

// Step 4: fill the slots, in ascending polygon order within each, so that a query finds its
// polygons as a few ascending runs (one per slot) and puts them in order cheaply.
void fillSlots(CollisionData& data, const std::vector<CellItem>& entry) {
  const size_t slots = data.slotStart.size() - 1;
  data.items.resize(data.slotStart[slots]);
  std::vector<uint32_t> fill(data.slotStart.begin(), data.slotStart.end() - 1);
  for (size_t poly = 0; poly < data.triangles.size(); ++poly) {
    if (!data.usable[poly]) continue;
    const CellItem& c = entry[data.itemOf[poly]];
    forEachSlot(data, c, [&](size_t slot) { data.items.set(fill[slot]++, c); });
  }
}

}  // namespace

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
  std::vector<CellItem> entry;
  prepareTriangles(*data, entry);
  placeGrid(*data);
  // Bounded before anything is allocated for the lists; below the bound the 32-bit offsets
  // cannot wrap.
  const uint64_t entries = countEntries(*data, entry);
  if (entries > maxEntries) {
    why = "the collision grid would need " + std::to_string(entries) + " entries, more than the " +
          std::to_string(maxEntries) + " it may hold";
    return nullptr;
  }
  orderByCell(*data, entry);
  laySlots(*data, entry);
  fillSlots(*data, entry);
  return data;
}

}  // namespace mirage
