// Collision data of a model: its triangles in world coordinates, numbered (polygon numbers),
// and a uniform grid over their bounds. Built by setupCollision, kept on the model instance,
// read by collideSphere and collideCapsule. Nothing here depends on a GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/collision/box_cull.h"
#include "platform/collision/closest_point_triangle.h"
#include "platform/collision/dvec3.h"
#include "platform/collision/large_array.h"
#include "platform/platform.h"

namespace mirage {

// One collision polygon as the builder hands it in; its index is its polygon number.
struct CollisionTriangle {
  Vec3 vertex[3];  // world coordinates
  int32_t frameNo = -1;
  int32_t meshNo = -1;
};

// What the exact sphere test reads of a triangle, worked out once when the data is built:
// corner 0, the edges to the other two and their dot products, in doubles.
struct PreparedTriangle {
  DVec3 a, ab, ac;          // v0, v1 - v0, v2 - v0
  double abab, abac, acac;  // the edges against each other
  bool flat;                // ab x ac is exactly zero: no face, only edges
};

// The three sides of a triangle as half-planes within its plane: the triangle lies where
// sideNormal[k] . x <= sideOffset[k] for each side k (unit normals, pointing out). A capsule
// whose segment lies wholly beyond one side by more than its radius cannot touch the
// triangle. Degenerate triangles have none (count 0).
struct TriangleSides {
  DVec3 sideNormal[3];
  double sideOffset[3];
  int count = 0;
};

// One entry of a cell's list: the triangle's item (its place in the per-triangle arrays) with
// a copy of its box and plane, so that a query rejects most entries by reading the lists
// alone, front to back. The plane is kept in floats; queries allow for its rounding.
struct CellItem {
  uint32_t item;
  float normal[3], offset;  // (0, 0, 0) and 0 for a degenerate triangle: never rejected
  float lo[3], hi[3];
};

// The rejection pass works on whole groups of this many entries (one vector of floats).
constexpr size_t kRejectGroup = 4;

// Rounds a count of entries up to whole rejection groups.
inline size_t wholeRejectGroups(size_t n) {
  return (n + kRejectGroup - 1) / kRejectGroup * kRejectGroup;
}

// kRejectGroup consecutive list entries, field by field: the rejection pass reads a group as
// a few vectors of floats, and a run of entries is one stretch of memory (a query reads a
// handful of runs, so on a large stage each costs a cache miss or two instead of one per
// field).
struct CellGroup {
  float nx[kRejectGroup], ny[kRejectGroup], nz[kRejectGroup], offset[kRejectGroup];
  float loX[kRejectGroup], loY[kRejectGroup], loZ[kRejectGroup];
  float hiX[kRejectGroup], hiY[kRejectGroup], hiZ[kRejectGroup];
  uint32_t item[kRejectGroup];
};

// All cells' entries back to back, entry i in lane i % kRejectGroup of group
// i / kRejectGroup. The lanes past the last entry hold an entry no query can take (an empty
// box), so a pass may read whole groups.
struct CellLists {
  LargeArray<CellGroup> groups;

  void resize(size_t n);
  void set(size_t i, const CellItem& item);
  const CellGroup& group(size_t i) const { return groups[i / kRejectGroup]; }
  uint32_t item(size_t i) const { return group(i).item[i % kRejectGroup]; }
};

struct CollisionData {
  std::vector<CollisionTriangle> triangles;  // polygon number = index
  std::vector<uint8_t> usable;  // by polygon: 0 for a non-finite corner (never reported)

  // What a query reads of a triangle is kept by its item, not its polygon number: the items
  // follow the cell each triangle's box begins in (rows of cells along x, then y, then z,
  // polygon order within a cell), so the triangles of neighbouring cells lie side by side and
  // a query on a large stage reads a few stretches of memory, not scattered records. The
  // usable triangles come first (items 0 .. usableItems - 1).
  std::vector<uint32_t> itemOf;  // polygon number -> item
  uint32_t usableItems = 0;
  // The result record of each item with everything but the contact point filled in
  // (polyNo; normal: unit, or (-1, -1, -1)), so a result is a copy per hit.
  LargeArray<PolyHit> records;
  LargeArray<PreparedTriangle> prep;
  LargeArray<TriangleSides> sides;

  // Grid: each row of cells along x (one y and z) keeps its entries in 2 * nx slots, slot s
  // holding items[slotStart[s] .. slotStart[s + 1]). Slot x of a row lists the triangles that
  // reach cell x from a cell to its left; slot nx + x those whose box begins in cell x. A
  // query over cells x0..x1 of a row reads slot x0 and slots nx + x0 .. nx + x1, which lie
  // back to back: every triangle of the row once, instead of once per cell it covers.
  int nx = 1, ny = 1, nz = 1;
  DVec3 origin{0, 0, 0};
  DVec3 cellSize{1, 1, 1};
  double cellsPerUnit[3] = {1, 1, 1};  // 1 / cellSize per axis
  int cellCount[3] = {1, 1, 1};        // nx, ny, nz
  DVec3 boundsLo{0, 0, 0}, boundsHi{0, 0, 0};
  bool empty = true;      // no usable triangle at all
  double slack = 0;       // added to radii before culling so rounding never rejects a real answer
  double coordReach = 0;  // largest coordinate size of the bounds
  LargeArray<uint32_t> slotStart;
  CellLists items;

  // Per-query scratch, reused so a query allocates nothing but its result. An item whose
  // mark equals the current stamp was already looked at by this query. Single-threaded.
  mutable LargeArray<uint32_t> mark;
  // The candidates of a few rows of cells along x: room for the two longest rows, and for
  // the three extra entries a group's four lanes write past the last candidate.
  mutable std::vector<uint32_t> keepScratch;
  // The items of the kept candidates, beside their entries (same room).
  mutable std::vector<uint32_t> itemScratch;
  mutable uint32_t stamp = 0;
  struct Found {
    uint32_t poly, item;
    Vec3 contact;  // sphere queries: the nearest point; capsule queries: (0, 0, 0)
  };
  mutable std::vector<Found> found;

  // What the last query did, for the tests and the benchmark: cells whose lists it read,
  // list entries it read, and exact distance tests it ran (one per triangle at most).
  struct QueryStats {
    uint32_t cellsVisited = 0;
    uint32_t itemsRead = 0;
    uint32_t exactTests = 0;
  };
  mutable QueryStats lastQuery;
  // When set, every query appends the items it ran the exact test on (the benchmark times
  // those tests alone, the floor of the query).
  mutable std::vector<uint32_t>* exactTested = nullptr;
};

// The first slot of row (y, z): the entries reaching its cells from the left start here, the
// entries beginning in its cells nx slots later.
inline size_t rowSlot(const CollisionData& data, int y, int z) {
  return 2 * size_t(data.nx) * (size_t(y) + size_t(data.ny) * size_t(z));
}

// The grid holds at most this many cells; a larger request fails.
constexpr int64_t kMaxCollisionCells = int64_t(1) << 26;

// The grid lists at most this many entries (one per cell a triangle's box covers), about
// 740 MB of lists; a stage that would need more is refused.
constexpr uint64_t kMaxCollisionEntries = uint64_t(1) << 24;

// Builds the data over `triangles` with a grid of nx x ny x nz cells spanning their bounds.
// Null, with the reason, when a cell count is below 1, the grid would have too many cells or
// its lists too many entries.
// `maxEntries` lowers the bound (the fuzz targets, which must stay fast).
std::shared_ptr<CollisionData> buildCollisionData(std::vector<CollisionTriangle> triangles, int nx,
                                                  int ny, int nz, std::string* reason = nullptr,
                                                  uint64_t maxEntries = kMaxCollisionEntries);

// Grid cell of a coordinate along one axis (0 x, 1 y, 2 z), clamped into the grid. The
// builder and the queries both use this one function, so they always agree on the cell.
inline int collisionCellIndex(const CollisionData& data, int axis, double coord) {
  const double origin = axis == 0 ? data.origin.x : (axis == 1 ? data.origin.y : data.origin.z);
  const double cell = (coord - origin) * data.cellsPerUnit[axis];
  if (!(cell >= 0)) return 0;
  if (cell >= data.cellCount[axis]) return data.cellCount[axis] - 1;
  return int(cell);
}

// Queries over the data. `frame` -1 takes every polygon, a frame number only that frame's.
// Records come in ascending polygon number; the caller frees them with freeHitList.
PolyHitList querySphere(const CollisionData& data, int frame, Vec3 centre, float radius);
PolyHitList queryCapsule(const CollisionData& data, int frame, Vec3 a, Vec3 b, float radius);

// The same answers by testing every polygon: the reference the grid must agree with.
PolyHitList bruteForceSphere(const CollisionData& data, int frame, Vec3 centre, float radius);
PolyHitList bruteForceCapsule(const CollisionData& data, int frame, Vec3 a, Vec3 b, float radius);

// The exact tests behind the queries (distance at most the radius), from the corners alone;
// the sphere test gives the nearest point too. The queries run the same arithmetic on the
// prepared terms, so both agree to the last bit.
bool sphereTouchesTriangle(DVec3 centre, double radius, const Vec3 (&v)[3], Vec3* contact);
bool capsuleTouchesTriangle(DVec3 a, DVec3 b, double radius, const Vec3 (&v)[3]);

// sphereTouchesTriangle with the edge products of item `item` taken from the prepared data,
// as the sphere query runs it. Inline, so that in the query's scan it costs no call per
// candidate.
inline bool preparedSphereTouches(const CollisionData& data, uint32_t item, DVec3 centre,
                                  double radius, Vec3* contact) {
  const PreparedTriangle& p = data.prep[item];
  if (p.flat) return sphereTouchesTriangle(centre, radius, data.records[item].vertex, contact);
  const DVec3 closest = closestPointOnTriangle(centre, p.a, p.ab, p.ac, p.abab, p.abac, p.acac);
  if (lengthSq(closest - centre) > radius * radius) return false;
  *contact = toFloat(closest);
  return true;
}

// capsuleTouchesTriangle on item `item`'s corners, as the capsule query runs it.
inline bool itemCapsuleTouches(const CollisionData& data, uint32_t item, DVec3 a, DVec3 b,
                               double radius) {
  return capsuleTouchesTriangle(a, b, radius, data.records[item].vertex);
}

// The result record of polygon `poly` (without a contact point).
inline const PolyHit& polygonRecord(const CollisionData& data, uint32_t poly) {
  return data.records[data.itemOf[poly]];
}

// Builds a result from what a query found, in ascending polygon number.
PolyHitList makeHitList(const CollisionData& data, std::vector<CollisionData::Found>& found);

}  // namespace mirage
