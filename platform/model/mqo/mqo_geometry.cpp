#include "platform/model/mqo/mqo_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/model/mesh_build.h"
#include "platform/model/mqo/mqo_lines.h"

namespace mirage::mqo {

namespace {

// Key of an output vertex: the file vertex of a copy with one normal, UV and colour.
struct VertexKey {
  uint32_t vertex;
  float n[3], u, v;
  uint32_t color;
  bool operator==(const VertexKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
struct VertexKeyHash {
  size_t operator()(const VertexKey& k) const {
    const auto* p = reinterpret_cast<const unsigned char*>(&k);
    // 64-bit FNV-1a, folded to size_t (32 bits in the web build).
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof k; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 32));
  }
};

void bridge(const Object& obj, const std::vector<Face>& polys, const std::vector<int>& copies,
            std::vector<Face>& all) {
  struct Edge {
    uint32_t a, b;
    const Face* face;
    size_t ia, ib;
  };
  std::unordered_map<uint64_t, int> uses;
  auto key = [](uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) << 32 | b; };
  for (const Face& f : polys)
    for (size_t i = 0; i < f.corners.size(); ++i)
      ++uses[key(f.corners[i].vertex, f.corners[(i + 1) % f.corners.size()].vertex)];
  std::vector<Edge> open;
  for (const Face& f : polys)
    for (size_t i = 0; i < f.corners.size(); ++i) {
      const size_t j = (i + 1) % f.corners.size();
      const uint32_t a = f.corners[i].vertex, b = f.corners[j].vertex;
      if (!uses.count(key(b, a))) open.push_back(Edge{a, b, &f, i, j});
    }
  const uint32_t nv = static_cast<uint32_t>(obj.vertices.size());
  auto indexOf = [&](int s) {
    return static_cast<uint32_t>(std::find(copies.begin(), copies.end(), s) - copies.begin());
  };
  for (int s : copies)
    for (int axis = 0; axis < 3; ++axis) {
      const int bit = 1 << axis;
      if (!(obj.mirrorAxes & bit) || (s & bit)) continue;
      const uint32_t from = indexOf(s) * nv, to = indexOf(s | bit) * nv;
      const bool reversed = __builtin_popcount(s) % 2 == 1;
      for (const Edge& e : open) {
        if (obj.mirrorDistance >= 0) {
          const float da = std::fabs((&obj.vertices[e.a].x)[axis]);
          const float db = std::fabs((&obj.vertices[e.b].x)[axis]);
          if (da > obj.mirrorDistance || db > obj.mirrorDistance) continue;
        }
        // The edge runs p -> q in copy s; the new face runs q -> p there and p -> q in the
        // copy across the axis, whose winding is the other way round.
        Corner p = e.face->corners[e.ia], q = e.face->corners[e.ib];
        if (reversed) std::swap(p, q);
        Face quad;
        quad.material = e.face->material;
        quad.line = e.face->line;
        Corner c0 = q, c1 = p, c2 = p, c3 = q;
        c0.vertex += from;
        c1.vertex += from;
        c2.vertex += to;
        c3.vertex += to;
        quad.corners = {c0, c1, c2, c3};
        all.push_back(std::move(quad));
      }
    }
}

void addMesh(ModelData& model, const Object& obj, int32_t frameIndex,
             const std::vector<Vec3>& positions, const std::vector<Face>& faces) {
  // Triangles (quads split, larger faces fanned) with their corners.
  struct Tri {
    Corner c[3];
    int32_t material;
    Vec3 normal;
  };
  std::vector<Tri> tris;
  for (const Face& f : faces)
    for (size_t k = 1; k + 1 < f.corners.size(); ++k) {
      Tri t{{f.corners[0], f.corners[k], f.corners[k + 1]}, f.material, {}};
      t.normal = triangleNormal(positions[t.c[0].vertex], positions[t.c[1].vertex],
                                positions[t.c[2].vertex]);
      tris.push_back(t);
    }
  // Triangles around each vertex, for smoothing.
  std::vector<uint32_t> first(positions.size() + 1, 0), around;
  for (const Tri& t : tris)
    for (const Corner& c : t.c) ++first[c.vertex + 1];
  for (size_t i = 0; i < positions.size(); ++i) first[i + 1] += first[i];
  around.resize(first.back());
  std::vector<uint32_t> fill(first.begin(), first.end() - 1);
  for (uint32_t ti = 0; ti < tris.size(); ++ti)
    for (const Corner& c : tris[ti].c) around[fill[c.vertex]++] = ti;

  // A corner's normal averages the triangles at its vertex that meet its own triangle at
  // no more than the facet angle (flat shading: its own only). Triangles are grouped by
  // equal normals first (a flat cap of many triangles is one group); a vertex with more than
  // kMaxGroups different normals around it is drawn flat, so that no file can make this
  // step quadratic.
  constexpr size_t kMaxGroups = 64;
  const float cosFacet = obj.smooth ? MathCosF(obj.facet * 3.14159265f / 180.0f) : 2.0f;
  struct Group {
    Vec3 normal;
    float count;
  };
  std::vector<std::vector<Group>> groups(cosFacet <= 1.0f ? positions.size() : 0);
  for (size_t v = 0; v < groups.size(); ++v) {
    for (uint32_t k = first[v]; k < first[v + 1] && groups[v].size() <= kMaxGroups; ++k) {
      const Vec3 n = tris[around[k]].normal;
      auto g = std::find_if(groups[v].begin(), groups[v].end(), [&](const Group& e) {
        return e.normal.x == n.x && e.normal.y == n.y && e.normal.z == n.z;
      });
      if (g == groups[v].end())
        groups[v].push_back(Group{n, 1});
      else
        g->count += 1;
    }
  }
  Mesh mesh;
  mesh.name = obj.name;
  mesh.frame = frameIndex;
  mesh.hasVertexColors = obj.hasColors;
  std::unordered_map<VertexKey, uint32_t, VertexKeyHash> made;
  for (const Tri& t : tris) {
    for (const Corner& c : t.c) {
      Vec3 n = t.normal;
      if (c.vertex < groups.size() && groups[c.vertex].size() <= kMaxGroups) {
        Vec3 sum{0, 0, 0};
        for (const Group& g : groups[c.vertex])
          if (VecDot(g.normal, t.normal) >= cosFacet - 1e-6f)
            sum = VecAdd(sum, VecScale(g.normal, g.count));
        const float len = std::sqrt(VecDot(sum, sum));
        if (len > 0) n = VecScale(sum, 1.0f / len);
      }
      if (VecDot(n, n) == 0) n = Vec3{0, 1, 0};  // a degenerate triangle
      VertexKey key{};
      key.vertex = c.vertex;
      key.n[0] = n.x;
      key.n[1] = n.y;
      key.n[2] = n.z;
      key.u = c.u;
      key.v = c.v;
      key.color = obj.hasColors ? c.color : 0xffffffff;
      const auto [it, added] = made.emplace(key, static_cast<uint32_t>(mesh.vertices.size()));
      if (added) {
        Vertex vx;
        vx.position = positions[c.vertex];
        vx.normal = n;
        vx.u = c.u;
        vx.v = c.v;
        if (obj.hasColors) {
          vx.color[0] = (c.color & 0xff) / 255.0f;
          vx.color[1] = ((c.color >> 8) & 0xff) / 255.0f;
          vx.color[2] = ((c.color >> 16) & 0xff) / 255.0f;
          vx.color[3] = ((c.color >> 24) & 0xff) / 255.0f;
        }
        mesh.vertices.push_back(vx);
      }
      mesh.indices.push_back(it->second);
    }
    mesh.triangleMaterial.push_back(t.material);
  }
  model.meshes.push_back(std::move(mesh));
}

}  // namespace

void addObject(Object& obj, std::vector<int32_t>& parents, ModelData& model) {
  // The frame: hierarchy from depth (parent = the latest object one level up).
  while (static_cast<int>(parents.size()) > obj.depth) parents.pop_back();
  Frame frame;
  frame.name = obj.name;
  frame.parent = parents.empty() ? -1 : parents.back();
  model.frames.push_back(frame);
  const int32_t frameIndex = static_cast<int32_t>(model.frames.size() - 1);
  parents.push_back(frameIndex);
  if (!obj.visible) return;  // a hidden object keeps its place in the hierarchy, no mesh

  const uint32_t nv = static_cast<uint32_t>(obj.vertices.size());
  // Clean faces: indices checked, repeated points removed, edges (< 3 points) dropped.
  std::vector<Face> polys;
  for (Face& face : obj.faces) {
    std::vector<Corner> kept;
    std::unordered_set<uint32_t> seen;
    for (const Corner& c : face.corners) {
      if (c.vertex >= nv) {
        throw MqoError{face.line, "face vertex index " + std::to_string(c.vertex) +
                                      " out of range (" + std::to_string(nv) + " vertices)"};
      }
      if (seen.insert(c.vertex).second) kept.push_back(c);
    }
    if (kept.size() < 3) continue;
    face.corners = std::move(kept);
    if (face.material >= static_cast<int32_t>(model.materials.size())) face.material = -1;
    polys.push_back(std::move(face));
  }
  if (polys.empty()) return;

  // Mirrored copies: one per combination of the mirror axes, each across all the axes of
  // its combination; an odd number of reflections reverses the winding.
  const int axes = obj.mirror != 0 ? obj.mirrorAxes : 0;
  std::vector<int> copies;
  for (int s = 0; s < 8; ++s)
    if ((s & ~axes) == 0) copies.push_back(s);
  std::vector<Vec3> positions;
  std::vector<Face> all;
  for (size_t ci = 0; ci < copies.size(); ++ci) {
    const int s = copies[ci];
    for (const Vec3& p : obj.vertices)
      positions.push_back(Vec3{s & 1 ? -p.x : p.x, s & 2 ? -p.y : p.y, s & 4 ? -p.z : p.z});
    const bool reverse = __builtin_popcount(s) % 2 == 1;
    for (const Face& face : polys) {
      Face copy = face;
      for (Corner& c : copy.corners) c.vertex += static_cast<uint32_t>(ci) * nv;
      if (reverse) std::reverse(copy.corners.begin() + 1, copy.corners.end());
      all.push_back(std::move(copy));
    }
  }
  if (obj.mirror == 2) bridge(obj, polys, copies, all);

  // Into our left-handed world: Z negated, index order kept.
  for (Vec3& p : positions) p.z = -p.z;
  addMesh(model, obj, frameIndex, positions, all);
}

// "Connected" mirroring: each open boundary edge of the stored half is joined to its image
// in the copy mirrored across one more axis by a quad (only edges within mirror_dis of the
// plane when the file gives a distance).
}  // namespace mirage::mqo
