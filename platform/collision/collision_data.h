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

// One entry of a cell's list: the triangle's number with a copy of its box and plane, so that
// a query rejects most entries by reading the lists alone, front to back. The plane is kept in
// floats; queries allow for its rounding.
struct CellItem {
  uint32_t poly;
  float normal[3], offset;  // (0, 0, 0) and 0 for a degenerate triangle: never rejected
  float lo[3], hi[3];
};

// The rejection pass works on whole groups of this many entries (one vector of floats), so
// the lists and its scratch run that far past their last entry and a short run costs one
// vector step rather than a scalar tail.
constexpr size_t kRejectGroup = 4;

// Rounds a count of entries up to whole rejection groups.
inline size_t wholeRejectGroups(size_t n) {
  return (n + kRejectGroup - 1) / kRejectGroup * kRejectGroup;
}

// All cells' entries back to back, one array per field, so that the rejection pass over a run
// of entries is a plain loop over floats that the compiler turns into vector code. The
// arrays hold kRejectGroup - 1 entries of padding at the end.
struct CellLists {
  std::vector<uint32_t> poly;
  std::vector<float> nx, ny, nz, offset;
  std::vector<float> loX, loY, loZ, hiX, hiY, hiZ;

  void resize(size_t n);
  void set(size_t i, const CellItem& item);
};

struct CollisionData {
  std::vector<CollisionTriangle> triangles;  // polygon number = index
  // The result record of each polygon with everything but the contact point filled in
  // (normal: unit, or (-1, -1, -1)), so a result is a copy per hit.
  std::vector<PolyHit> records;
  std::vector<PreparedTriangle> prep;
  std::vector<TriangleSides> sides;
  std::vector<uint8_t> usable;  // 0 for a triangle with a non-finite corner (never reported)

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
  std::vector<uint32_t> slotStart;
  CellLists items;

  // Per-query scratch, reused so a query allocates nothing but its result. A triangle whose
  // mark equals the current stamp was already looked at by this query. Single-threaded.
  mutable std::vector<uint32_t> mark;
  // As long as the longest row of cells along x (a query reads at most one row at a time).
  mutable std::vector<uint32_t> keepScratch;
  // Words, not bytes, so that one vector step of four floats fills one vector of answers.
  mutable std::vector<uint32_t> rejectScratch;
  mutable uint32_t stamp = 0;
  struct Found {
    uint32_t poly;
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
  // When set, every query appends the polygons it ran the exact test on (the benchmark
  // times those tests alone, the floor of the query).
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

// sphereTouchesTriangle with the triangle's edge products taken from the prepared data, as
// the sphere query runs it. Inline, so that in the query's scan it costs no call per
// candidate.
inline bool preparedSphereTouches(const CollisionData& data, uint32_t t, DVec3 centre,
                                  double radius, Vec3* contact) {
  const PreparedTriangle& p = data.prep[t];
  if (p.flat) return sphereTouchesTriangle(centre, radius, data.triangles[t].vertex, contact);
  const DVec3 closest = closestPointOnTriangle(centre, p.a, p.ab, p.ac, p.abab, p.abac, p.acac);
  if (lengthSq(closest - centre) > radius * radius) return false;
  *contact = toFloat(closest);
  return true;
}

// Builds a result from what a query found, sorting it into ascending polygon number.
PolyHitList makeHitList(const CollisionData& data, std::vector<CollisionData::Found>& found);

}  // namespace mirage
