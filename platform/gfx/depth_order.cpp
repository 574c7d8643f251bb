#include "platform/gfx/depth_order.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>

namespace mirage {

namespace {

// Cells across each side of the model's ground plan. More cells give a finer order and more
// draws: with 4, the game's stage pass leaves 1.02 samples passing the depth test per sample
// of the target (8: 1.01; its own order: 1.30) for 228 draws a frame (8: 476; its own: 94).
constexpr int kCellsAcross = 4;

struct D3 {
  double x, y, z;
};
D3 d3(Vec3 v) { return D3{v.x, v.y, v.z}; }
D3 sub(D3 a, D3 b) { return D3{a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 cross(D3 a, D3 b) { return D3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool sameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// True when some direction shows the two triangles more than `gap` apart: then no ray meets
// them closer together than that. Face normals, edge crossings and the in-plane normals of the
// edges cover touching, crossing and coplanar triangles alike.
bool apartBeyond(const D3 a[3], const D3 b[3], double gap) {
  D3 ea[3], eb[3];
  for (int i = 0; i < 3; ++i) ea[i] = sub(a[(i + 1) % 3], a[i]), eb[i] = sub(b[(i + 1) % 3], b[i]);
  const D3 na = cross(ea[0], ea[1]), nb = cross(eb[0], eb[1]);
  D3 axes[17];
  int count = 0;
  axes[count++] = na;
  axes[count++] = nb;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) axes[count++] = cross(ea[i], eb[j]);
  for (int i = 0; i < 3; ++i) axes[count++] = cross(na, ea[i]), axes[count++] = cross(nb, eb[i]);
  for (int k = 0; k < count; ++k) {
    const double length = std::sqrt(dot(axes[k], axes[k]));
    if (!(length > 1e-12)) continue;
    double loA = dot(axes[k], a[0]), hiA = loA, loB = dot(axes[k], b[0]), hiB = loB;
    for (int i = 1; i < 3; ++i) {
      const double pa = dot(axes[k], a[i]), pb = dot(axes[k], b[i]);
      loA = std::min(loA, pa), hiA = std::max(hiA, pa);
      loB = std::min(loB, pb), hiB = std::max(hiB, pb);
    }
    if (hiA + gap * length < loB || hiB + gap * length < loA) return true;
  }
  return false;
}

double longestEdge(const D3 t[3]) {
  double longest = 0;
  for (int i = 0; i < 3; ++i) {
    const D3 e = sub(t[(i + 1) % 3], t[i]);
    longest = std::max(longest, dot(e, e));
  }
  return std::sqrt(longest);
}

// Two triangles of one plane, facing the same way, that meet at the corner `ia` of `a` (`ib`
// of `b`) and lie on either side of some line through it, with room between: seen from
// anywhere they cover no sample in common (the rasteriser's rule gives a shared point to one
// side only).
bool apartInTheirPlane(const D3 a[3], const D3 b[3], int ia, int ib) {
  const D3 na = cross(sub(a[1], a[0]), sub(a[2], a[0]));
  const D3 nb = cross(sub(b[1], b[0]), sub(b[2], b[0]));
  const double size = std::max(longestEdge(a), longestEdge(b));
  const double nl = std::sqrt(dot(na, na));
  if (!(nl > 0) || dot(na, nb) <= 0) return false;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(dot(na, sub(b[k], a[0]))) > 1e-6 * size * nl) return false;
  // Lines through the shared corner along each edge of either triangle: one triangle may lie
  // on the line (the edge itself), the other must keep clear of it by an angle.
  const D3 v = a[ia];
  const double room = 1e-4 * size, on = 1e-9 * size;
  for (int t = 0; t < 2; ++t) {
    const D3* tri = t == 0 ? a : b;
    for (int i = 0; i < 3; ++i) {
      const D3 axis = cross(na, sub(tri[(i + 1) % 3], tri[i]));
      const double length = std::sqrt(dot(axis, axis));
      if (!(length > 0)) continue;
      double hiA = -1e300, loA = 1e300, hiB = -1e300, loB = 1e300;
      for (int k = 0; k < 3; ++k) {
        if (k != ia) {
          const double p = dot(axis, sub(a[k], v)) / length;
          hiA = std::max(hiA, p), loA = std::min(loA, p);
        }
        if (k != ib) {
          const double p = dot(axis, sub(b[k], v)) / length;
          hiB = std::max(hiB, p), loB = std::min(loB, p);
        }
      }
      auto parted = [&](double hi, double lo) { return hi <= on && lo >= -on && lo - hi >= room; };
      if (parted(hiA, loB) || parted(hiB, loA)) return true;
    }
  }
  return false;
}

// Whether two triangles can give some sample the same depth.
bool mayTie(const OrderTriangle& ta, const OrderTriangle& tb, double touching) {
  const D3 a[3] = {d3(ta.corner[0]), d3(ta.corner[1]), d3(ta.corner[2])};
  const D3 b[3] = {d3(tb.corner[0]), d3(tb.corner[1]), d3(tb.corner[2])};
  if (ta.mesh == tb.mesh) {
    // Corners shared bit for bit go through the same transform in the same draw state, so
    // the rasteriser places them on the same point.
    int shared = 0, ia[3], ib[3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (sameBits(ta.stored[i], tb.stored[j]) && shared < 3) ia[shared] = i, ib[shared] = j, ++shared;
    if (shared == 2) {
      // An edge walked one way by one triangle and the other way by the other: facing the eye,
      // they lie on its two sides on screen, and facing away, one of them is culled.
      const bool forwardA = ia[1] == (ia[0] + 1) % 3;
      const bool forwardB = ib[1] == (ib[0] + 1) % 3;
      if (forwardA != forwardB) return false;
    }
    if (shared == 1 && apartInTheirPlane(a, b, ia[0], ib[0])) return false;
  }
  return !apartBeyond(a, b, touching);
}

struct Box {
  Vec3 low, high;
};
Box boxOf(const OrderTriangle& t) {
  Box b{t.corner[0], t.corner[0]};
  for (int i = 1; i < 3; ++i) {
    b.low.x = std::min(b.low.x, t.corner[i].x), b.high.x = std::max(b.high.x, t.corner[i].x);
    b.low.y = std::min(b.low.y, t.corner[i].y), b.high.y = std::max(b.high.y, t.corner[i].y);
    b.low.z = std::min(b.low.z, t.corner[i].z), b.high.z = std::max(b.high.z, t.corner[i].z);
  }
  return b;
}

int findRoot(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// Whether triangle a comes before triangle b in the model's own order.
bool drawnBefore(const OrderTriangle& a, const OrderTriangle& b) {
  return a.partRank != b.partRank ? a.partRank < b.partRank : a.position < b.position;
}

}  // namespace

DepthOrder buildDepthOrder(const std::vector<OrderTriangle>& triangles, float touching) {
  DepthOrder order;
  if (triangles.empty()) return order;
  std::vector<Box> boxes;
  boxes.reserve(triangles.size());
  for (const OrderTriangle& t : triangles) boxes.push_back(boxOf(t));
  Box all = boxes[0];
  for (const Box& b : boxes) {
    all.low.x = std::min(all.low.x, b.low.x), all.high.x = std::max(all.high.x, b.high.x);
    all.low.z = std::min(all.low.z, b.low.z), all.high.z = std::max(all.high.z, b.high.z);
  }
  // First pieces: one part's triangles whose middle lies in one cell.
  auto cellAlong = [](float v, float low, float high) {
    if (!(high > low)) return 0;
    const int c = static_cast<int>((v - low) / (high - low) * kCellsAcross);
    return std::clamp(c, 0, kCellsAcross - 1);
  };
  std::map<std::pair<int, int>, int> pieceOfKey;
  std::vector<int> pieceOf(triangles.size());
  for (size_t i = 0; i < triangles.size(); ++i) {
    const OrderTriangle& t = triangles[i];
    const float mx = (t.corner[0].x + t.corner[1].x + t.corner[2].x) / 3;
    const float mz = (t.corner[0].z + t.corner[1].z + t.corner[2].z) / 3;
    const int cell = cellAlong(mx, all.low.x, all.high.x) * kCellsAcross + cellAlong(mz, all.low.z, all.high.z);
    auto [it, added] = pieceOfKey.emplace(std::make_pair(t.partRank, cell), static_cast<int>(pieceOfKey.size()));
    pieceOf[i] = it->second;
  }

  // Pairs of triangles of different pieces that can tie, found by a sweep along x over their
  // bounds widened by the touching distance.
  std::vector<uint32_t> byLowX(triangles.size());
  std::iota(byLowX.begin(), byLowX.end(), 0u);
  std::sort(byLowX.begin(), byLowX.end(), [&](uint32_t a, uint32_t b) { return boxes[a].low.x < boxes[b].low.x; });
  std::vector<std::pair<uint32_t, uint32_t>> ties;
  for (size_t s = 0; s < byLowX.size(); ++s) {
    const uint32_t a = byLowX[s];
    const Box& ba = boxes[a];
    for (size_t r = s + 1; r < byLowX.size(); ++r) {
      const uint32_t b = byLowX[r];
      const Box& bb = boxes[b];
      if (bb.low.x > ba.high.x + touching) break;
      if (pieceOf[a] == pieceOf[b]) continue;
      if (bb.low.y > ba.high.y + touching || ba.low.y > bb.high.y + touching) continue;
      if (bb.low.z > ba.high.z + touching || ba.low.z > bb.high.z + touching) continue;
      if (mayTie(triangles[a], triangles[b], touching)) ties.emplace_back(a, b);
    }
  }

  // Two pieces of one part whose tying triangles come in both orders cannot be given one
  // order between them: they become one piece, until every pair of partners has one order.
  std::vector<int> parent(pieceOfKey.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (bool merged = true; merged;) {
    merged = false;
    std::map<std::pair<int, int>, int> ways;  // bit 1: first piece first, bit 2: second first
    for (const auto& [a, b] : ties) {
      const int pa = findRoot(parent, pieceOf[a]), pb = findRoot(parent, pieceOf[b]);
      if (pa == pb) continue;
      const bool aFirst = drawnBefore(triangles[a], triangles[b]);
      const auto key = std::minmax(pa, pb);
      ways[key] |= (aFirst == (pa == key.first)) ? 1 : 2;
    }
    for (const auto& [key, way] : ways) {
      if (way != 3) continue;
      const int ra = findRoot(parent, key.first), rb = findRoot(parent, key.second);
      if (ra == rb) continue;
      parent[rb] = ra;
      merged = true;
    }
  }

  // The final pieces, their triangles in the part's own order, their bounds and partners.
  std::vector<int> finalOf(parent.size(), -1);
  for (size_t i = 0; i < triangles.size(); ++i) {
    const int root = findRoot(parent, pieceOf[i]);
    if (finalOf[root] < 0) {
      finalOf[root] = static_cast<int>(order.pieces.size());
      OrderPiece piece;
      piece.mesh = triangles[i].mesh;
      piece.part = triangles[i].part;
      piece.low = boxes[i].low;
      piece.high = boxes[i].high;
      order.pieces.push_back(piece);
    }
    OrderPiece& piece = order.pieces[finalOf[root]];
    piece.triangles.push_back(static_cast<uint32_t>(i));  // for now: the index in `triangles`
    const Box& b = boxes[i];
    piece.low.x = std::min(piece.low.x, b.low.x), piece.high.x = std::max(piece.high.x, b.high.x);
    piece.low.y = std::min(piece.low.y, b.low.y), piece.high.y = std::max(piece.high.y, b.high.y);
    piece.low.z = std::min(piece.low.z, b.low.z), piece.high.z = std::max(piece.high.z, b.high.z);
  }
  for (OrderPiece& piece : order.pieces) {
    std::sort(piece.triangles.begin(), piece.triangles.end(), [&](uint32_t a, uint32_t b) {
      return triangles[a].position < triangles[b].position;
    });
    for (uint32_t& t : piece.triangles) t = triangles[t].triangle;
  }
  std::map<std::pair<int, int>, bool> partners;  // (piece, other) -> other came after
  for (const auto& [a, b] : ties) {
    const int pa = finalOf[findRoot(parent, pieceOf[a])], pb = finalOf[findRoot(parent, pieceOf[b])];
    if (pa == pb) continue;
    const bool aFirst = drawnBefore(triangles[a], triangles[b]);
    partners[{pa, pb}] = aFirst;
    partners[{pb, pa}] = !aFirst;
  }
  for (const auto& [key, after] : partners) order.pieces[key.first].partners.emplace_back(key.second, after);
  return order;
}

bool planDepthOrder(const DepthOrder& order, Vec3 eye, float farthest, PlanningLists* lists,
                    std::vector<PlannedDraw>* plan) {
  plan->clear();
  const size_t n = order.pieces.size();
  std::vector<double>& nearest = lists->nearest;
  std::vector<uint8_t>& lessOrEqual = lists->lessOrEqual;
  std::vector<uint32_t>& waiting = lists->waiting;
  std::vector<uint32_t>& stack = lists->stack;
  nearest.assign(n, 0);
  lessOrEqual.assign(n, 0);
  const double far2 = static_cast<double>(farthest) * farthest;
  auto gapAlong = [](float e, float lo, float hi) { return e < lo ? lo - e : e > hi ? e - hi : 0.0f; };
  auto reachAlong = [](float e, float lo, float hi) { return std::max(std::fabs(e - lo), std::fabs(e - hi)); };
  stack.clear();
  for (size_t i = 0; i < n; ++i) {
    const OrderPiece& p = order.pieces[i];
    const double gx = gapAlong(eye.x, p.low.x, p.high.x), gy = gapAlong(eye.y, p.low.y, p.high.y),
                 gz = gapAlong(eye.z, p.low.z, p.high.z);
    nearest[i] = gx * gx + gy * gy + gz * gz;
    const double rx = reachAlong(eye.x, p.low.x, p.high.x), ry = reachAlong(eye.y, p.low.y, p.high.y),
                 rz = reachAlong(eye.z, p.low.z, p.high.z);
    if (rx * rx + ry * ry + rz * rz >= far2) {
      lessOrEqual[i] = 1;
      stack.push_back(static_cast<uint32_t>(i));
    }
  }
  // Every piece is drawn with "less" (losing ties to partners drawn before it, which must then
  // have come after it), except those that may reach the far plane and, since a piece drawn with
  // "less" after a partner of its own past would take ties it should lose, every piece that
  // came after one drawn with "less or equal" and touches it.
  while (!stack.empty()) {
    const uint32_t i = stack.back();
    stack.pop_back();
    for (const auto& [j, after] : order.pieces[i].partners)
      if (after && !lessOrEqual[j]) lessOrEqual[j] = 1, stack.push_back(static_cast<uint32_t>(j));
  }
  // Partners drawn the same way go in the model's order ("less or equal") or against it
  // ("less"); a piece drawn with "less" and a later one with "less or equal" may go either way.
  // Of the pieces free to go, the nearest goes first.
  auto mustPrecede = [&](uint32_t i, int j, bool jAfter) {
    if (lessOrEqual[i] != lessOrEqual[j]) return false;
    return lessOrEqual[i] ? jAfter : !jAfter;
  };
  waiting.assign(n, 0);
  for (size_t i = 0; i < n; ++i)
    for (const auto& [j, after] : order.pieces[i].partners)
      if (mustPrecede(static_cast<uint32_t>(i), j, after)) ++waiting[j];
  auto farther = [&](uint32_t a, uint32_t b) { return nearest[a] > nearest[b] || (nearest[a] == nearest[b] && a > b); };
  stack.clear();
  for (size_t i = 0; i < n; ++i)
    if (waiting[i] == 0) stack.push_back(static_cast<uint32_t>(i));
  std::make_heap(stack.begin(), stack.end(), farther);
  while (!stack.empty()) {
    std::pop_heap(stack.begin(), stack.end(), farther);
    const uint32_t i = stack.back();
    stack.pop_back();
    plan->push_back(PlannedDraw{static_cast<int>(i), !lessOrEqual[i]});
    for (const auto& [j, after] : order.pieces[i].partners)
      if (mustPrecede(i, j, after) && --waiting[j] == 0) {
        stack.push_back(static_cast<uint32_t>(j));
        std::push_heap(stack.begin(), stack.end(), farther);
      }
  }
  // Both ways the partners of a piece come one way round, so there is no cycle; a plan short
  // of pieces would mean there was one.
  if (plan->size() != n) {
    plan->clear();
    return false;
  }
  return true;
}

}  // namespace mirage
