// Sphere and capsule queries over the collision grid. A query visits only the cells that can
// hold an answer, looks at each triangle once (a per-query stamp), rejects by box and plane,
// runs the exact distance test, and returns the hits in ascending polygon number.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/collision/closest_point_triangle.h"
#include "platform/collision/collision_data.h"
#include "platform/collision/hit_storage.h"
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

// Asks for the cache lines of `bytes` at `p` without waiting for them.
inline void fetchSoon(const void* p, size_t bytes) {
  const char* c = static_cast<const char*>(p);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
  __builtin_prefetch(c + bytes - 1);
}

namespace {

using Int4 = int32_t __attribute__((vector_size(16)));

// Short lists are put in order by counting: the place of each key is the number of keys below
// it. For every key, one vector step per four keys, with no branch to mispredict; that beats
// sorting the lists the game's queries give (a few dozen hits arriving as many short ascending
// runs, one per cell). Longer lists, from huge queries, are sorted.
constexpr size_t kCountedOrder = 64;

// place[i] = how many of the distinct keys[0 .. n) are below keys[i] (n from 1 to
// kCountedOrder).
void placesInOrder(const int32_t* keys, size_t n, uint32_t* place) {
  Int4 below[kCountedOrder / 4];
  Int4 lanes[kCountedOrder / 4];
  const size_t vectors = (n + 3) / 4;
  std::memcpy(lanes, keys, n * sizeof(int32_t));
  for (size_t i = n; i < vectors * 4; ++i) lanes[i / 4][i % 4] = std::numeric_limits<int32_t>::max();
  // The first key starts the counts (n is at least 1), so they need no clearing first.
  const Int4 first = {keys[0], keys[0], keys[0], keys[0]};
  for (size_t v = 0; v < vectors; ++v) below[v] = first < lanes[v];
  for (size_t j = 1; j < n; ++j) {
    const Int4 key = {keys[j], keys[j], keys[j], keys[j]};
    for (size_t v = 0; v < vectors; ++v) below[v] += key < lanes[v];  // -1 where key j is below
  }
  for (size_t i = 0; i < n; ++i) place[i] = uint32_t(-below[i / 4][i % 4]);
}

}  // namespace

PolyHitList makeHitList(const CollisionData& data, std::vector<CollisionData::Found>& found) {
  if (found.empty()) return PolyHitList{0, nullptr};
  for (const CollisionData::Found& f : found) fetchSoon(&data.records[f.item], sizeof(PolyHit));
  const size_t n = found.size();
  auto* out = takeHitStorage(n);
  if (!out) return PolyHitList{0, nullptr};
  // The keys are the polygon number with the place in `found` below it, so they are distinct
  // even if a polygon were found twice, and positive while the number stays below 2^25.
  if (n <= kCountedOrder && data.triangles.size() <= (size_t(1) << 25)) {
    int32_t keys[kCountedOrder];
    uint32_t place[kCountedOrder];
    for (size_t i = 0; i < n; ++i) keys[i] = int32_t(found[i].poly << 6 | uint32_t(i));
    placesInOrder(keys, n, place);
    for (size_t i = 0; i < n; ++i) {
      PolyHit& hit = out[place[i]];
      hit = data.records[found[i].item];
      hit.contact = found[i].contact;
    }
    return PolyHitList{int32_t(n), out};
  }
  std::sort(found.begin(), found.end(),
            [](const CollisionData::Found& x, const CollisionData::Found& y) {
              return x.poly < y.poly;
            });
  for (size_t i = 0; i < n; ++i) {
    out[i] = data.records[found[i].item];
    out[i].contact = found[i].contact;
  }
  return PolyHitList{int32_t(n), out};
}

namespace {

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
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

// How far `coord` lies outside the slab of cells `i` along `axis` (0 inside it); the border
// slabs reach out without end, because the cell index clamps outside coordinates into them.
double slabGap(const CollisionData& data, int axis, int i, double coord) {
  const double origin = axis == 0 ? data.origin.x : (axis == 1 ? data.origin.y : data.origin.z);
  const double size = axis == 0 ? data.cellSize.x : (axis == 1 ? data.cellSize.y : data.cellSize.z);
  const double below = i == 0 ? 0.0 : origin + i * size - coord;
  const double above = i == data.cellCount[axis] - 1 ? 0.0 : coord - (origin + (i + 1) * size);
  return std::max({0.0, below, above});
}

bool boxesMiss(const CollisionData& data, DVec3 lo, DVec3 hi) {
  return hi.x < data.boundsLo.x || lo.x > data.boundsHi.x || hi.y < data.boundsLo.y ||
         lo.y > data.boundsHi.y || hi.z < data.boundsLo.z || lo.z > data.boundsHi.z;
}

// How far float arithmetic on the lists' float copies of boxes and planes may be off for
// this query: a few roundings of about 6e-8 relative each, times the sizes involved, with
// ample room. Rejection allows for it, so it never drops a triangle the exact test would take.
float floatSlack(const CollisionData& data, DVec3 p, DVec3 q, double radius) {
  const double size = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z), std::fabs(q.x),
                                std::fabs(q.y), std::fabs(q.z)}) +
                      radius + data.coordReach;
  return float(1e-5 * (1 + size));
}

// Reads list entries in three passes, over all the rows of a batch at once (so that each pass
// is one loop over a few dozen candidates, not a few short loops per row):
//   1. `gatherRun`: `tests.gather` rejects, from the lists' float copies alone, the entries
//      of a run that cannot touch, a group of four in one vector step, and appends the others
//      without branches (their answers are unpredictable, and a mispredicted branch costs
//      more than the arithmetic).
//   2. `testCandidates`: of the gathered entries, the ones not yet seen by this query are kept
//      and marked as seen. Rejected entries need no mark, because a rejection holds in every
//      cell, so the marks are read only for the entries that passed.
//   3. The kept entries get `tests.refine` (a finer rejection, in doubles) and the exact test.
template <typename Tests>
size_t gatherRun(const CollisionData& data, size_t begin, size_t end, const Tests& tests,
                 size_t passed) {
  data.lastQuery.itemsRead += uint32_t(end - begin);
  if (begin == end) return passed;
  return tests.gather(data.items, begin, end, data.keepScratch.data(), passed);
}

// The items of candidates keep[from .. to), beside them, with their marks and terms asked
// for: done row by row, so that on a large stage those cache misses overlap with the reading
// of the next rows' lists.
template <typename Tests>
void lookUpItems(const CollisionData& data, size_t from, size_t to, const Tests& tests) {
  const uint32_t* keep = data.keepScratch.data();
  uint32_t* items = data.itemScratch.data();
  const uint32_t* mark = data.mark.data();
  for (size_t k = from; k < to; ++k) {
    const uint32_t t = data.items.item(keep[k]);
    items[k] = t;
    __builtin_prefetch(&mark[t]);
    tests.fetchSoon(t);
  }
}

// The candidates keep[0 .. passed), their items already looked up.
template <typename Tests>
void testCandidates(const CollisionData& data, size_t passed, int frame, const Tests& tests) {
  uint32_t* keep = data.keepScratch.data();
  uint32_t* items = data.itemScratch.data();
  uint32_t* mark = data.mark.data();
  const uint32_t stamp = data.stamp;
  size_t kept = 0;
  for (size_t k = 0; k < passed; ++k) {
    const uint32_t t = items[k];
    const bool fresh = mark[t] != stamp;
    mark[t] = stamp;
    keep[kept] = keep[k];
    items[kept] = t;
    kept += size_t(fresh);
  }

  Vec3 contact{0, 0, 0};
  for (size_t k = 0; k < kept; ++k) {
    const size_t i = keep[k];
    const uint32_t t = items[k];
    const PolyHit& record = data.records[t];
    if (frame >= 0 && record.frameNo != frame) continue;
    if (!tests.refine(data.items, i, t)) continue;
    ++data.lastQuery.exactTests;
    if (data.exactTested) data.exactTested->push_back(t);
    if (tests.exact(t, &contact)) data.found.push_back({uint32_t(record.polyNo), t, contact});
  }
}

// Four lanes of floats and of answers (all bits set: true), as the compilers' vector
// extension gives them: one group of entries in one vector step, on every target.
using Float4 = float __attribute__((vector_size(16)));
using Mask4 = int32_t __attribute__((vector_size(16)));
static_assert(kRejectGroup == 4, "a group is one vector of four floats");

Float4 load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

Float4 splat4(float x) {
  return Float4{x, x, x, x};
}

// The larger of a and b, lane by lane (one max instruction).
Float4 larger4(Float4 a, Float4 b) {
  return a > b ? a : b;
}

// The smaller of a and b, lane by lane.
Float4 smaller4(Float4 a, Float4 b) {
  return a < b ? a : b;
}

// |v| lane by lane (the sign bit cleared).
Float4 magnitude4(Float4 v) {
  const Mask4 noSign = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
  return reinterpret_cast<Float4>(reinterpret_cast<Mask4>(v) & noSign);
}

// One bit per lane of a mask (bit k set: lane k all ones).
unsigned laneBits(Mask4 m) {
#if defined(__SSE2__)
  __m128 f;
  std::memcpy(&f, &m, sizeof f);
  return unsigned(_mm_movemask_ps(f));
#else
  return unsigned((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

// For each set of taken lanes (bit k: lane k), those lanes in order, then filler; and how
// many there are. A group's taken entries are appended with one store of four words.
struct TakenLanes {
  alignas(16) int32_t lanes[16][kRejectGroup];
  uint32_t count[16];
};

constexpr TakenLanes makeTakenLanes() {
  TakenLanes t{};
  for (unsigned bits = 0; bits < 16; ++bits) {
    unsigned n = 0;
    for (unsigned k = 0; k < kRejectGroup; ++k) {
      if (bits >> k & 1) t.lanes[bits][n++] = int32_t(k);
    }
    t.count[bits] = n;
  }
  return t;
}

constexpr TakenLanes kTakenLanes = makeTakenLanes();

// Runs `rejects(group)` (all ones in a lane: that entry cannot touch) over the groups holding
// entries begin .. end - 1 and appends the numbers of the entries it keeps to keep[passed..];
// returns the new count. Each group stores four words, so keep has room for three more
// than the entries kept.
template <typename Rejects>
size_t gatherGroups(const CellLists& l, size_t begin, size_t end, uint32_t* __restrict keep,
                    size_t passed, Rejects&& rejects) {
  size_t base = begin / kRejectGroup * kRejectGroup;
  const CellGroup* g = l.groups.data() + base / kRejectGroup;
  // The lanes of the first group before `begin` belong to another run.
  unsigned window = (0xfu << (begin - base)) & 0xfu;
  for (; base < end; base += kRejectGroup, ++g, window = 0xfu) {
    // The lanes of the last group past `end` too.
    if (end - base < kRejectGroup) window &= (1u << (end - base)) - 1;
    const unsigned taken = ~laneBits(rejects(*g)) & window;
    Int4 lanes;
    std::memcpy(&lanes, kTakenLanes.lanes[taken], sizeof lanes);
    const Int4 at = Int4{int32_t(base), int32_t(base), int32_t(base), int32_t(base)} + lanes;
    std::memcpy(keep + passed, &at, sizeof at);
    passed += kTakenLanes.count[taken];
  }
  return passed;
}

// The sphere's tests: the sphere must reach the triangle's plane and its box (in floats,
// allowing for their rounding), then the exact distance, at most the radius.
struct SphereTests {
  SphereTests(const CollisionData& d, DVec3 c, double r, double reach)
      : data(d), c(c), r(r), cx(float(c.x)), cy(float(c.y)), cz(float(c.z)) {
    reachF = float(reach) + floatSlack(d, c, c, r);
    reachSqF = reachF * reachF;
  }

  [[gnu::always_inline]] size_t gather(const CellLists& l, size_t begin, size_t end,
                                       uint32_t* __restrict keep, size_t passed) const {
    const Float4 x = splat4(cx), y = splat4(cy), z = splat4(cz);
    const Float4 reach = splat4(reachF), reachSq = splat4(reachSqF);
    return gatherGroups(l, begin, end, keep, passed, [&](const CellGroup& e) {
      const Float4 plane = load4(e.nx) * x + load4(e.ny) * y + load4(e.nz) * z - load4(e.offset);
      // The gap to the box along each axis (0 inside its slab; at most one side is positive).
      const Float4 zero = {0, 0, 0, 0};
      const Float4 gx = larger4(larger4(load4(e.loX) - x, x - load4(e.hiX)), zero);
      const Float4 gy = larger4(larger4(load4(e.loY) - y, y - load4(e.hiY)), zero);
      const Float4 gz = larger4(larger4(load4(e.loZ) - z, z - load4(e.hiZ)), zero);
      const Float4 gapSq = gx * gx + gy * gy + gz * gz;
      return Mask4((magnitude4(plane) > reach) | (gapSq > reachSq));
    });
  }
  bool refine(const CellLists&, size_t, uint32_t) const { return true; }
  void fetchSoon(uint32_t item) const { mirage::fetchSoon(&data.prep[item], sizeof(PreparedTriangle)); }
  bool exact(uint32_t item, Vec3* contact) const {
    return preparedSphereTouches(data, item, c, r, contact);
  }

  const CollisionData& data;
  DVec3 c;
  double r;
  float cx, cy, cz, reachF, reachSqF;
};

// The capsule's tests: the capsule must not lie wholly beyond one side of the triangle's
// plane, and the segment must pass within reach of the triangle's box (both in floats, with
// room for their rounding); then, in doubles, the segment not wholly beyond one of the
// triangle's sides; then the exact distance, at most the radius.
struct CapsuleTests {
  CapsuleTests(const CollisionData& d, Vec3 a, Vec3 b, double r, double reach)
      : data(d), p(toDouble(a)), q(toDouble(b)), r(r), reach(reach),
        ax(a.x), ay(a.y), az(a.z), bx(b.x), by(b.y), bz(b.z) {
    reachF = float(reach) + floatSlack(d, p, q, r);
    const float start[3] = {a.x, a.y, a.z};
    const float along[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    for (int k = 0; k < 3; ++k) {
      // A step too small to matter along an axis gets a large finite inverse instead of an
      // infinite one, so no product below is 0 x infinity: the slab then only asks whether
      // the start lies within it.
      slabInv[k] = std::fabs(along[k]) < 1e-30f ? 1e30f : 1 / along[k];
      slabLoStart[k] = start[k] + reachF;
      slabHiStart[k] = start[k] - reachF;
      // Coordinates near the float range's end would bring infinities into the differences:
      // there the slabs are left to the test in doubles (every box enters at 0 and leaves at
      // 0, so none is rejected).
      if (!std::isfinite(along[k]) || !std::isfinite(slabLoStart[k]) ||
          !std::isfinite(slabHiStart[k])) {
        for (int j = 0; j < 3; ++j) slabInv[j] = slabLoStart[j] = slabHiStart[j] = 0;
        break;
      }
    }
  }

  [[gnu::always_inline]] size_t gather(const CellLists& l, size_t begin, size_t end,
                                       uint32_t* __restrict keep, size_t passed) const {
    const Float4 pa[3] = {splat4(ax), splat4(ay), splat4(az)};
    const Float4 pb[3] = {splat4(bx), splat4(by), splat4(bz)};
    const Float4 reach = splat4(reachF);
    const Float4 inv[3] = {splat4(slabInv[0]), splat4(slabInv[1]), splat4(slabInv[2])};
    const Float4 loStart[3] = {splat4(slabLoStart[0]), splat4(slabLoStart[1]),
                               splat4(slabLoStart[2])};
    const Float4 hiStart[3] = {splat4(slabHiStart[0]), splat4(slabHiStart[1]),
                               splat4(slabHiStart[2])};
    return gatherGroups(l, begin, end, keep, passed, [&](const CellGroup& e) {
      const Float4 nx = load4(e.nx), ny = load4(e.ny), nz = load4(e.nz), d = load4(e.offset);
      const Float4 sp = nx * pa[0] + ny * pa[1] + nz * pa[2] - d;
      const Float4 sq = nx * pb[0] + ny * pb[1] + nz * pb[2] - d;
      // Both ends beyond the plane by more than the reach, on the same side.
      const Mask4 beyond = ((sp > reach) & (sq > reach)) | ((sp < -reach) & (sq < -reach));
      // The segment must pass through the box grown by the reach: the part of it within each
      // axis' slab, intersected over the three axes, must not be empty.
      Float4 enter = {0, 0, 0, 0}, leave = {1, 1, 1, 1};
      const Float4 lo[3] = {load4(e.loX), load4(e.loY), load4(e.loZ)};
      const Float4 hi[3] = {load4(e.hiX), load4(e.hiY), load4(e.hiZ)};
      for (int k = 0; k < 3; ++k) {
        const Float4 t0 = (lo[k] - loStart[k]) * inv[k];
        const Float4 t1 = (hi[k] - hiStart[k]) * inv[k];
        enter = larger4(enter, smaller4(t0, t1));
        leave = smaller4(leave, larger4(t0, t1));
      }
      return Mask4(beyond | (enter > leave));
    });
  }
  void fetchSoon(uint32_t item) const {
    mirage::fetchSoon(&data.sides[item], sizeof(TriangleSides));
    mirage::fetchSoon(&data.records[item], sizeof(PolyHit));
  }
  bool refine(const CellLists&, size_t, uint32_t item) const {
    // The segment wholly beyond one side of the triangle, farther than the radius, is
    // farther than the radius from the triangle.
    const TriangleSides& s = data.sides[item];
    for (int k = 0; k < s.count; ++k) {
      const double dp = dot(s.sideNormal[k], p) - s.sideOffset[k];
      const double dq = dot(s.sideNormal[k], q) - s.sideOffset[k];
      if (dp > reach && dq > reach) return false;
    }
    return true;
  }
  bool exact(uint32_t item, Vec3*) const { return itemCapsuleTouches(data, item, p, q, r); }

  const CollisionData& data;
  DVec3 p, q;
  double r, reach;
  float ax, ay, az, bx, by, bz;
  float reachF;
  // The segment's slab test in floats: 1 / (b - a) per axis, and a grown by the reach on
  // either side, so a box's slab is entered at (lo - slabLoStart) * slabInv.
  float slabInv[3], slabLoStart[3], slabHiStart[3];
};

// Rows of cells a query reads, taken a few at a time: the memory of all of them (their slot
// bounds, then their entries) is asked for before any is scanned, so that on a large stage
// their cache misses overlap instead of coming one after another.
template <typename Tests>
struct RowBatch {
  static constexpr size_t kRows = 16;
  struct Row {
    size_t slot;
    int x0, x1;
  };

  RowBatch(const CollisionData& d, int f, const Tests& t) : data(d), frame(f), tests(t) {}

  // Cells x0..x1 of row (y, z): the triangles reaching x0 from the left, then those beginning
  // in x0..x1, each triangle of the row once.
  void add(int y, int z, int x0, int x1) {
    const size_t slot = rowSlot(data, y, z);
    data.lastQuery.cellsVisited += uint32_t(x1 - x0 + 1);
    __builtin_prefetch(&data.slotStart[slot + size_t(x0)]);
    __builtin_prefetch(&data.slotStart[slot + size_t(data.nx) + size_t(x1) + 1]);
    rows[count++] = {slot, x0, x1};
    if (count == kRows) flush();
  }

  void flush() {
    const size_t nx = size_t(data.nx);
    for (size_t i = 0; i < count; ++i) {
      const Row& r = rows[i];
      fetchRun(data.slotStart[r.slot + r.x0], data.slotStart[r.slot + r.x0 + 1]);
      fetchRun(data.slotStart[r.slot + nx + r.x0], data.slotStart[r.slot + nx + r.x1 + 1]);
    }
    // The candidates of as many rows as the scratch holds (at least one row: it is sized for
    // the two longest), then their tests.
    size_t passed = 0, looked = 0;
    for (size_t i = 0; i < count; ++i) {
      const Row& r = rows[i];
      const size_t leftBegin = data.slotStart[r.slot + r.x0];
      const size_t leftEnd = data.slotStart[r.slot + r.x0 + 1];
      const size_t hereBegin = data.slotStart[r.slot + nx + r.x0];
      const size_t hereEnd = data.slotStart[r.slot + nx + r.x1 + 1];
      if (passed + (leftEnd - leftBegin) + (hereEnd - hereBegin) + kRejectGroup >
          data.keepScratch.size()) {
        testCandidates(data, passed, frame, tests);
        passed = looked = 0;
      }
      passed = gatherRun(data, leftBegin, leftEnd, tests, passed);
      passed = gatherRun(data, hereBegin, hereEnd, tests, passed);
      lookUpItems(data, looked, passed, tests);
      looked = passed;
    }
    testCandidates(data, passed, frame, tests);
    count = 0;
  }

  void fetchRun(size_t begin, size_t end) const {
    if (begin == end) return;
    const CellGroup* g = &data.items.group(begin);
    const size_t groups = (end - 1) / kRejectGroup - begin / kRejectGroup + 1;
    fetchSoon(g, groups * sizeof(CellGroup));
  }

  const CollisionData& data;
  int frame;
  const Tests& tests;
  Row rows[kRows];
  size_t count = 0;
};

// The parameter range [t0, t1] of the segment p + t d (t in 0..1) within reach of slice i of
// cells across `axis`, narrowed from the range passed in; false when no part of it is.
bool segmentNearSlice(const CollisionData& data, int axis, int i, const double (&p)[3],
                      const double (&d)[3], double reach, double* t0, double* t1) {
  if (d[axis] == 0) return *t0 <= *t1;
  const double origin[3] = {data.origin.x, data.origin.y, data.origin.z};
  const double size[3] = {data.cellSize.x, data.cellSize.y, data.cellSize.z};
  const double sliceLo =
      i == 0 ? -std::numeric_limits<double>::max() : origin[axis] + i * size[axis] - reach;
  const double sliceHi = i == data.cellCount[axis] - 1 ? std::numeric_limits<double>::max()
                                                       : origin[axis] + (i + 1) * size[axis] + reach;
  double ta = (sliceLo - p[axis]) / d[axis];
  double tb = (sliceHi - p[axis]) / d[axis];
  if (ta > tb) std::swap(ta, tb);
  *t0 = std::max(*t0, ta);
  *t1 = std::min(*t1, tb);
  return *t0 <= *t1;
}

// The cells along `axis` that the part t0..t1 of the segment p + t d, grown by `reach`, spans.
void cellsSpanned(const CollisionData& data, int axis, const double (&p)[3], const double (&d)[3],
                  double t0, double t1, double reach, int* first, int* last) {
  const double c0 = p[axis] + d[axis] * t0, c1 = p[axis] + d[axis] * t1;
  *first = collisionCellIndex(data, axis, std::min(c0, c1) - reach);
  *last = collisionCellIndex(data, axis, std::max(c0, c1) + reach);
}

// Calls visit(y, z, x0, x1) for every row of cells along x that the capsule (segment p-q grown
// by `reach`) can reach, with the cells x0..x1 of the row it can reach. For each slice of
// cells across z, only the part of the segment within reach of the slice matters, and it picks
// the rows of the slice; in each row, the part within reach of the row picks the cells. So the
// walk follows the segment, whatever its direction, and a row is read once.
template <typename Visit>
void forEachCapsuleRow(const CollisionData& data, DVec3 p, DVec3 q, double reach, Visit&& visit) {
  const DVec3 d = q - p;
  const double pArr[3] = {p.x, p.y, p.z};
  const double dArr[3] = {d.x, d.y, d.z};
  int z0, z1;
  cellsSpanned(data, 2, pArr, dArr, 0, 1, reach, &z0, &z1);
  for (int z = z0; z <= z1; ++z) {
    double tz0 = 0, tz1 = 1;
    if (!segmentNearSlice(data, 2, z, pArr, dArr, reach, &tz0, &tz1)) continue;
    int y0, y1;
    cellsSpanned(data, 1, pArr, dArr, tz0, tz1, reach, &y0, &y1);
    for (int y = y0; y <= y1; ++y) {
      double t0 = tz0, t1 = tz1;
      if (!segmentNearSlice(data, 1, y, pArr, dArr, reach, &t0, &t1)) continue;
      int x0, x1;
      cellsSpanned(data, 0, pArr, dArr, t0, t1, reach, &x0, &x1);
      visit(y, z, x0, x1);
    }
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
  const SphereTests tests(data, c, r, reach);
  RowBatch<SphereTests> rows(data, frame, tests);

  // Every row of cells along x that the sphere's box overlaps, and in it the cells the
  // sphere reaches: the row's nearest point in y and z leaves a half-width along x.
  const double reachSq = reach * reach;
  const int y0 = collisionCellIndex(data, 1, lo.y), y1 = collisionCellIndex(data, 1, hi.y);
  const int z0 = collisionCellIndex(data, 2, lo.z), z1 = collisionCellIndex(data, 2, hi.z);
  for (int z = z0; z <= z1; ++z) {
    const double gz = slabGap(data, 2, z, c.z);
    for (int y = y0; y <= y1; ++y) {
      const double gy = slabGap(data, 1, y, c.y);
      const double left = reachSq - gy * gy - gz * gz;
      if (left < 0) continue;
      const double halfWidth = std::sqrt(left);
      rows.add(y, z, collisionCellIndex(data, 0, c.x - halfWidth),
               collisionCellIndex(data, 0, c.x + halfWidth));
    }
  }
  rows.flush();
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
  const CapsuleTests tests(data, a, b, r, reach);
  RowBatch<CapsuleTests> rows(data, frame, tests);
  forEachCapsuleRow(data, p, q, reach,
                    [&](int y, int z, int x0, int x1) { rows.add(y, z, x0, x1); });
  rows.flush();
  return makeHitList(data, data.found);
}

PolyHitList bruteForceSphere(const CollisionData& data, int frame, Vec3 centre, float radius) {
  if (!(radius >= 0) || !finite(centre) || !std::isfinite(radius)) return PolyHitList{0, nullptr};
  const DVec3 c = toDouble(centre);
  data.found.clear();
  Vec3 contact;
  for (uint32_t t = 0; t < data.triangles.size(); ++t) {
    if (!data.usable[t] || (frame >= 0 && data.triangles[t].frameNo != frame)) continue;
    const uint32_t item = data.itemOf[t];
    if (preparedSphereTouches(data, item, c, radius, &contact)) {
      data.found.push_back({t, item, contact});
    }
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
      data.found.push_back({t, data.itemOf[t], {0, 0, 0}});
    }
  }
  return makeHitList(data, data.found);
}

}  // namespace mirage
