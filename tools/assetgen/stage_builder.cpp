/*
 * Cuts simple solids and sky surfaces into textured triangles, gathers them in named objects and
 * hands the result over as an MQO document. Boxes, prisms and slabs are broken down into floors,
 * walls and quads, and these all end in the one routine that fixes the winding and stores the
 * corners. Long surfaces are divided by a shared splitting rule, so pieces given the same length
 * and cell size are cut at the same fractions. The list of objects is the only state: an object
 * has to be begun before any geometry is added, and new triangles go to the latest one.
 */
#include "stage_builder.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Returns the cut points as fractions from 0 to 1, both ends included, for the fewest equal parts
// no longer than target. A length of 1500 with a target of 700 needs three parts, giving 0, 1/3,
// 2/3 and 1. The small subtraction keeps rounding in the division from adding a part to an exact
// multiple, and a length of zero still gives one part.
std::vector<double> splits(double length, double target) {
  int n = std::max(1, static_cast<int>(std::ceil(length / target - 1e-9)));
  std::vector<double> t;
  for (int i = 0; i <= n; ++i) t.push_back(static_cast<double>(i) / n);
  return t;
}

// The (x, z) edges of the columns of a wall along a-b (length len) over the stretch s0..s1
// from a, at most `column` apart. Walls and roofs both take their corners from here.
std::vector<std::pair<double, double>> columnEdges(double ax, double az, double bx, double bz,
                                                   double len, double s0, double s1,
                                                   double column) {
  std::vector<std::pair<double, double>> edges;
  for (double t : splits(s1 - s0, column)) {
    // Dividing by the whole wall's length, not the stretch's, places the point on a-b: the stretch
    // 200 to 600 of a wall 1000 long runs from fraction 0.2 to 0.6. The length must not be zero.
    const double s = lerp(s0, s1, t) / len;
    edges.push_back({lerp(ax, bx, s), lerp(az, bz, s)});
  }
  return edges;
}

// The point where the segment a-b crosses the line through p and q, computed from the end of
// the segment that sorts first, so a cell edge shared by two cells gives both the same point.
std::pair<double, double> crossing(std::pair<double, double> a, std::pair<double, double> b,
                                   std::pair<double, double> p, std::pair<double, double> q) {
  if (b < a) std::swap(a, b);
  const double ex = q.first - p.first, ez = q.second - p.second;
  // sa and sb are the ends' distances from the line, signed by side and both scaled by the length
  // of p-q. The scale cancels in the ratio: 3 and -1 put the crossing at t = 0.75. The caller asks
  // only when the signs differ, so the divisor is not zero.
  const double sa = ex * (a.second - p.second) - ez * (a.first - p.first);
  const double sb = ex * (b.second - p.second) - ez * (b.first - p.first);
  const double t = sa / (sa - sb);
  return {lerp(a.first, b.first, t), lerp(a.second, b.second, t)};
}

// The part of a convex polygon on the left of the directed line p->q (x east, z north).
Outline clipLeftOf(const Outline& polygon, std::pair<double, double> p,
                   std::pair<double, double> q) {
  auto side = [&](std::pair<double, double> v) {
    return (q.first - p.first) * (v.second - p.second) -
           (q.second - p.second) * (v.first - p.first);
  };
  Outline out;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const auto a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const double sa = side(a), sb = side(b);
    // Corners on the line count as inside. The crossing test below is strict, so such a corner is
    // not added a second time as a crossing. A polygon wholly on the right comes back empty, and
    // one that only touches the line comes back with fewer than three corners.
    if (sa >= 0) out.push_back(a);
    if ((sa > 0 && sb < 0) || (sa < 0 && sb > 0)) out.push_back(crossing(a, b, p, q));
  }
  return out;
}

}  // namespace

// Must come before any geometry, because the other methods write to the last object. Corners are
// shared only within one object.
void StageBuilder::beginObject(const std::string& name) {
  objects_.push_back({name, {}, {}});
}

// Searches backwards through the newest 400 corners, which bounds the cost of each lookup. A match
// further back is missed and the corner is stored again, which adds a vertex but leaves the shape
// unchanged.
int StageBuilder::vertexIndex(V3 p) {
  Object& o = objects_.back();
  // Exact matches only: corners shared between faces are computed from the same numbers.
  for (int i = static_cast<int>(o.vertices.size()) - 1, seen = 0; i >= 0 && seen < 400;
       --i, ++seen) {
    const V3& v = o.vertices[i];
    if (v.x == p.x && v.y == p.y && v.z == p.z) return i;
  }
  o.vertices.push_back(p);
  return static_cast<int>(o.vertices.size()) - 1;
}

void StageBuilder::triangle(V3 a, V3 b, V3 c, const double uv[3][2], int material, V3 outward) {
  V3 n = cross(b - a, c - a);
  if (length(n) < 1e-9) return;  // degenerate: a wall column of zero height
  MqoTriangle t;
  t.material = material;
  int order[3] = {0, 1, 2};
  // Swapping the last two corners reverses the normal. Positions and texture coordinates are both
  // read through order, so they stay paired. Only the sign of the dot product matters, so outward
  // may be a rough direction: a sloping floor can simply pass straight up.
  if (dot(n, outward) < 0) std::swap(order[1], order[2]);
  const V3 p[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    t.v[k] = vertexIndex(p[order[k]]);
    t.uv[k][0] = uv[order[k]][0];
    t.uv[k][1] = uv[order[k]][1];
  }
  objects_.back().triangles.push_back(t);
}

// Splits the quad along the diagonal p0-p2. Each half is wound and checked for zero area by
// itself, so a wall column that shrinks to nothing at one end keeps its other half as a triangle.
void StageBuilder::quad(const V3 p[4], const double uv[4][2], int material, V3 outward) {
  const double first[3][2] = {{uv[0][0], uv[0][1]}, {uv[1][0], uv[1][1]}, {uv[2][0], uv[2][1]}};
  const double second[3][2] = {{uv[0][0], uv[0][1]}, {uv[2][0], uv[2][1]}, {uv[3][0], uv[3][1]}};
  triangle(p[0], p[1], p[2], first, material, outward);
  triangle(p[0], p[2], p[3], second, material, outward);
}

void StageBuilder::floorGrid(double x0, double x1, double z0, double z1, const HeightFn& height,
                             double cell, int material, bool up) {
  std::vector<double> tx = splits(x1 - x0, cell), tz = splits(z1 - z0, cell);
  for (size_t i = 0; i + 1 < tx.size(); ++i) {
    for (size_t j = 0; j + 1 < tz.size(); ++j) {
      double xa = lerp(x0, x1, tx[i]), xb = lerp(x0, x1, tx[i + 1]);
      double za = lerp(z0, z1, tz[j]), zb = lerp(z0, z1, tz[j + 1]);
      // The height is sampled at the cell corners only, so a curved height function is flattened
      // within each cell. Neighbouring cells evaluate the same arguments and so meet at identical
      // corners.
      const V3 p[4] = {{xa, height(xa, za), za},
                       {xa, height(xa, zb), zb},
                       {xb, height(xb, zb), zb},
                       {xb, height(xb, za), za}};
      const double uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
      quad(p, uv, material, up ? V3{0, 1, 0} : V3{0, -1, 0});
    }
  }
}

void StageBuilder::floorInside(const Outline& outline, double cell, int material) {
  // The bounds start from the first corner, so the outline must not be empty.
  double x0 = outline[0].first, x1 = x0, z0 = outline[0].second, z1 = z0;
  double area = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const auto [x, z] = outline[i];
    const auto [nx, nz] = outline[(i + 1) % outline.size()];
    x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
    // Sums to twice the signed area, whose sign gives the outline's direction. The corners (0,0),
    // (1,0), (1,1), (0,1) sum to 2, which means the inside lies to the left of each edge; the
    // reverse order gives -2, and the clipping below then swaps the ends of the edges.
    area += x * nz - nx * z;
  }
  std::vector<double> tx = splits(x1 - x0, cell), tz = splits(z1 - z0, cell);
  for (size_t i = 0; i + 1 < tx.size(); ++i) {
    for (size_t j = 0; j + 1 < tz.size(); ++j) {
      const double xa = lerp(x0, x1, tx[i]), xb = lerp(x0, x1, tx[i + 1]);
      const double za = lerp(z0, z1, tz[j]), zb = lerp(z0, z1, tz[j + 1]);
      // The cell's corners in the same order as floorGrid's quads, then what lies inside.
      Outline part{{xa, za}, {xa, zb}, {xb, zb}, {xb, za}};
      // Cuts the cell by one outline edge after another. Being on the inner side of every edge
      // means being inside only for a convex outline. The loop stops early once too little is left
      // to form a triangle.
      for (size_t k = 0; k < outline.size() && part.size() >= 3; ++k) {
        const auto p = outline[k], q = outline[(k + 1) % outline.size()];
        part = area > 0 ? clipLeftOf(part, p, q) : clipLeftOf(part, q, p);
      }
      if (part.size() < 3) continue;
      auto uvOf = [&](std::pair<double, double> v, double uv[2]) {
        // Texture coordinates are measured against the full cell, not the cut part, so the pattern
        // is trimmed at the outline instead of squeezed: a corner halfway across the cell gets 0.5
        // wherever the cut runs.
        uv[0] = (v.first - xa) / (xb - xa);
        uv[1] = (zb - v.second) / (zb - za);
      };
      // A convex polygon stays convex when clipped, so a fan from its first corner covers it.
      for (size_t k = 1; k + 1 < part.size(); ++k) {
        double uv[3][2];
        uvOf(part[0], uv[0]);
        uvOf(part[k], uv[1]);
        uvOf(part[k + 1], uv[2]);
        triangle({part[0].first, 0, part[0].second}, {part[k].first, 0, part[k].second},
                 {part[k + 1].first, 0, part[k + 1].second}, uv, material, {0, 1, 0});
      }
    }
  }
}

void StageBuilder::wall(double ax, double az, double bx, double bz, const HeightFn& bottom,
                        const HeightFn& top, V3 outward, double column, double row, int material,
                        const Gaps& gaps) {
  const double len = std::sqrt((bx - ax) * (bx - ax) + (bz - az) * (bz - az));
  // Stretches along the wall (in units from a) that are built.
  std::vector<std::pair<double, double>> spans{{0, len}};
  // Each gap is taken out of what the earlier ones left, so gaps may overlap, come in any order or
  // reach past the ends. A wall 1000 long with a gap from 300 to 500 keeps 0 to 300 and 500 to
  // 1000.
  for (auto [g0, g1] : gaps) {
    std::vector<std::pair<double, double>> next;
    for (auto [s0, s1] : spans) {
      if (g1 <= s0 || g0 >= s1) {
        next.push_back({s0, s1});
        continue;
      }
      if (g0 > s0) next.push_back({s0, g0});
      if (g1 < s1) next.push_back({g1, s1});
    }
    spans = next;
  }
  for (auto [s0, s1] : spans) {
    const auto edges = columnEdges(ax, az, bx, bz, len, s0, s1, column);
    for (size_t c = 0; c + 1 < edges.size(); ++c) {
      // Both corners of a column edge share one (x, z): the edge is exactly vertical.
      const auto [xa, za] = edges[c];
      const auto [xb, zb] = edges[c + 1];
      double ba = bottom(xa, za), ta = top(xa, za), bb = bottom(xb, zb), tb = top(xb, zb);
      // The taller edge sets the number of rows for both edges, so the rows join up across the
      // column. Edges 1600 and 400 high with a row of 800 give two rows, 800 high on one side and
      // 200 on the other.
      double tall = std::max(ta - ba, tb - bb);
      if (tall <= 1e-9) continue;
      std::vector<double> rows = splits(tall, row);
      for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const V3 p[4] = {{xa, lerp(ba, ta, rows[r]), za},
                         {xa, lerp(ba, ta, rows[r + 1]), za},
                         {xb, lerp(bb, tb, rows[r + 1]), zb},
                         {xb, lerp(bb, tb, rows[r]), zb}};
        const double uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        quad(p, uv, material, outward);
      }
    }
  }
}

void StageBuilder::box(const Box& b, double cell, double column, double row) {
  HeightFn top = [b](double x, double z) { return b.topAt(x, z); };
  HeightFn bottom = [b](double, double) { return b.bottom; };
  // The floor and the tops of the walls use the same height function, so the walls follow a
  // sloping top.
  floorGrid(b.x0, b.x1, b.z0, b.z1, top, cell, b.topMaterial, true);
  if (b.underside) floorGrid(b.x0, b.x1, b.z0, b.z1, bottom, cell, b.sideMaterial, false);
  // Gaps are given in world x (south, north) or z (west, east); walls measure from x0 or z0.
  auto shift = [](const Gaps& g, double origin) {
    Gaps out;
    // With x0 at 5000, a south gap from 5200 to 5600 becomes 200 to 600 along the wall.
    for (auto [a, c] : g) out.push_back({a - origin, c - origin});
    return out;
  };
  if (b.side[kWest])
    wall(b.x0, b.z0, b.x0, b.z1, bottom, top, {-1, 0, 0}, column, row, b.sideMaterial,
         shift(b.gaps[kWest], b.z0));
  if (b.side[kEast])
    wall(b.x1, b.z0, b.x1, b.z1, bottom, top, {1, 0, 0}, column, row, b.sideMaterial,
         shift(b.gaps[kEast], b.z0));
  if (b.side[kSouth])
    wall(b.x0, b.z0, b.x1, b.z0, bottom, top, {0, 0, -1}, column, row, b.sideMaterial,
         shift(b.gaps[kSouth], b.x0));
  if (b.side[kNorth])
    wall(b.x0, b.z1, b.x1, b.z1, bottom, top, {0, 0, 1}, column, row, b.sideMaterial,
         shift(b.gaps[kNorth], b.x0));
}

void StageBuilder::prism(const Outline& footprint, double bottom, double top, int topMaterial,
                         int sideMaterial, double row) {
  double cx = 0, cz = 0;
  for (auto [x, z] : footprint) {
    cx += x;
    cz += z;
  }
  cx /= footprint.size();
  cz /= footprint.size();
  HeightFn b = [bottom](double, double) { return bottom; };
  HeightFn t = [top](double, double) { return top; };
  const size_t n = footprint.size();
  for (size_t i = 0; i < n; ++i) {
    auto [ax, az] = footprint[i];
    auto [bx, bz] = footprint[(i + 1) % n];
    // Points from the average of the corners to the middle of the side. It need not be
    // perpendicular to the side, but it must fall on the outer side, which a convex footprint
    // ensures.
    V3 out = normalized(V3{(ax + bx) / 2 - cx, 0, (az + bz) / 2 - cz});
    // The huge column width keeps each side one column wide; only the height is split.
    wall(ax, az, bx, bz, b, t, out, 1e9, row, sideMaterial);
    // The texture is centred on the top and reaches its edge 400 units out, so a corner 200 to the
    // east gets u = 0.75. Anything further out is clamped to the edge below.
    const double uv[3][2] = {{0.5, 0.5},
                             {0.5 + 0.5 * (ax - cx) / 400, 0.5 - 0.5 * (az - cz) / 400},
                             {0.5 + 0.5 * (bx - cx) / 400, 0.5 - 0.5 * (bz - cz) / 400}};
    double clamped[3][2];
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 2; ++c) clamped[k][c] = std::clamp(uv[k][c], 0.0, 1.0);
    triangle({cx, top, cz}, {ax, top, az}, {bx, top, bz}, clamped, topMaterial, {0, 1, 0});
  }
}

void StageBuilder::band(const Outline& outline, double bottom, double top, double column, double v0,
                        double v1, int material) {
  for (size_t i = 0; i < outline.size(); ++i) {
    const auto [ax, az] = outline[i];
    const auto [bx, bz] = outline[(i + 1) % outline.size()];
    // The negated sum of the two ends points from the side's middle towards the origin, which is
    // why the outline has to surround the origin.
    const V3 inward = normalized(V3{-(ax + bx), 0, -(az + bz)});
    const double len = std::sqrt((bx - ax) * (bx - ax) + (bz - az) * (bz - az));
    const auto edges = columnEdges(ax, az, bx, bz, len, 0, len, column);
    for (size_t c = 0; c + 1 < edges.size(); ++c) {
      const auto [xa, za] = edges[c];
      const auto [xb, zb] = edges[c + 1];
      const V3 p[4] = {{xa, bottom, za}, {xa, top, za}, {xb, top, zb}, {xb, bottom, zb}};
      const double uv[4][2] = {{0, v1}, {0, v0}, {1, v0}, {1, v1}};
      quad(p, uv, material, inward);
    }
  }
}

void StageBuilder::tent(const Outline& outline, double rim, double apex, double column, double span,
                        int material) {
  auto uvOf = [span](double x, double z, double uv[2]) {
    // Maps x from -span..span to 0..1 and, in the next line, z the other way round, so the apex
    // falls on the middle of the texture.
    uv[0] = 0.5 + x / (2 * span);
    uv[1] = 0.5 - z / (2 * span);
  };
  for (size_t i = 0; i < outline.size(); ++i) {
    const auto [ax, az] = outline[i];
    const auto [bx, bz] = outline[(i + 1) % outline.size()];
    const double len = std::sqrt((bx - ax) * (bx - ax) + (bz - az) * (bz - az));
    const auto edges = columnEdges(ax, az, bx, bz, len, 0, len, column);
    for (size_t c = 0; c + 1 < edges.size(); ++c) {
      const auto [xa, za] = edges[c];
      const auto [xb, zb] = edges[c + 1];
      double uv[3][2];
      uvOf(0, 0, uv[0]);
      uvOf(xa, za, uv[1]);
      uvOf(xb, zb, uv[2]);
      triangle({0, apex, 0}, {xa, rim, za}, {xb, rim, zb}, uv, material, {0, -1, 0});
    }
  }
}

void StageBuilder::bevelledSlab(double x0, double x1, double z0, double z1, double bottom,
                                double top, const double inset[4], int topMaterial,
                                int sideMaterial, double cell) {
  // An attached side, with its negative inset, counts as zero here, so the underside reaches right
  // to that edge. From 0 to 1000 with a west inset of 100 and an east inset of -1, the underside
  // runs from 100 to 1000. Opposite insets must add up to less than the slab's width.
  auto in = [&](Side s) { return std::max(0.0, inset[s]); };
  const double bx0 = x0 + in(kWest), bx1 = x1 - in(kEast);
  const double bz0 = z0 + in(kSouth), bz1 = z1 - in(kNorth);
  HeightFn t = [top](double, double) { return top; };
  HeightFn b = [bottom](double, double) { return bottom; };
  floorGrid(x0, x1, z0, z1, t, cell, topMaterial, true);
  floorGrid(bx0, bx1, bz0, bz1, b, cell, sideMaterial, false);
  // Each sloping side joins a top edge to the matching underside edge.
  struct Edge {
    Side side;
    V3 topA, topB, lowA, lowB, outward;
  };
  const Edge edges[4] = {
      {kWest, {x0, top, z0}, {x0, top, z1}, {bx0, bottom, bz0}, {bx0, bottom, bz1}, {-1, -1, 0}},
      {kEast, {x1, top, z0}, {x1, top, z1}, {bx1, bottom, bz0}, {bx1, bottom, bz1}, {1, -1, 0}},
      {kSouth, {x0, top, z0}, {x1, top, z0}, {bx0, bottom, bz0}, {bx1, bottom, bz0}, {0, -1, -1}},
      {kNorth, {x0, top, z1}, {x1, top, z1}, {bx0, bottom, bz1}, {bx1, bottom, bz1}, {0, -1, 1}},
  };
  for (const Edge& e : edges) {
    if (inset[e.side] < 0) continue;
    // Both edges are cut at the same fractions, counted from the longer top edge, so the cells
    // narrow towards the underside.
    std::vector<double> cols = splits(length(e.topB - e.topA), cell);
    for (size_t c = 0; c + 1 < cols.size(); ++c) {
      double a = cols[c], d = cols[c + 1];
      const V3 p[4] = {e.topA + (e.topB - e.topA) * a, e.lowA + (e.lowB - e.lowA) * a,
                       e.lowA + (e.lowB - e.lowA) * d, e.topA + (e.topB - e.topA) * d};
      const double uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      quad(p, uv, sideMaterial, e.outward);
    }
  }
}

MqoDocument StageBuilder::document(const std::vector<MqoMaterial>& materials) const {
  MqoDocument doc;
  doc.materials = materials;
  for (const Object& o : objects_) {
    MqoObject out;
    out.name = o.name;
    // The document is right-handed: Z is negated, the corner order kept (the loader negates
    // Z back, and clockwise stays clockwise on screen).
    for (const V3& v : o.vertices) out.vertices.push_back({v.x, v.y, -v.z});
    // The corner numbers stay valid because the vertices were copied in their stored order.
    out.triangles = o.triangles;
    doc.objects.push_back(out);
  }
  return doc;
}

// Counts stored triangles, so those dropped for having no area are not included.
int StageBuilder::triangleCount() const {
  int n = 0;
  for (const Object& o : objects_) n += static_cast<int>(o.triangles.size());
  return n;
}

}  // namespace assetgen
