#include "platform/model/mqo/mqo_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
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
// A list of faces with their corners, face after face.
struct FaceList {
  std::vector<Face> faces;
  std::vector<Corner> corners;
  const Corner* of(const Face& f) const { return corners.data() + f.first; }
  void add(Face f, const Corner* c) {
    f.first = static_cast<uint32_t>(corners.size());
    corners.insert(corners.end(), c, c + f.count);
    faces.push_back(f);
  }
};

void bridge(const Object& obj, const FaceList& polys, const std::vector<int>& copies,
            FaceList& all) {
  struct Edge {
    uint32_t a, b;
    const Face* face;
    size_t ia, ib;
  };
  std::unordered_map<uint64_t, int> uses;
  auto key = [](uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) << 32 | b; };
  for (const Face& f : polys.faces) {
    const Corner* c = polys.of(f);
    for (size_t i = 0; i < f.count; ++i) ++uses[key(c[i].vertex, c[(i + 1) % f.count].vertex)];
  }
  std::vector<Edge> open;
  for (const Face& f : polys.faces) {
    const Corner* c = polys.of(f);
    for (size_t i = 0; i < f.count; ++i) {
      const size_t j = (i + 1) % f.count;
      const uint32_t a = c[i].vertex, b = c[j].vertex;
      if (!uses.count(key(b, a))) open.push_back(Edge{a, b, &f, i, j});
    }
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
        Corner p = polys.of(*e.face)[e.ia], q = polys.of(*e.face)[e.ib];
        if (reversed) std::swap(p, q);
        Face quad;
        quad.material = e.face->material;
        quad.line = e.face->line;
        quad.count = 4;
        Corner c[4] = {q, p, p, q};
        c[0].vertex += from;
        c[1].vertex += from;
        c[2].vertex += to;
        c[3].vertex += to;
        all.add(quad, c);
      }
    }
}

// Output vertices by their key, in an open-addressed table of vertex numbers sized once for
// every corner of the mesh: the first corner with a key makes its vertex, later ones share it.
class VertexTable {
 public:
  explicit VertexTable(size_t corners) {
    size_t n = 16;
    while (n < corners + corners / 2) n *= 2;
    slots_.assign(n, kFree);
    mask_ = n - 1;
    keys_.reserve(corners);
  }
  // The number of the vertex with this key; `*added` when the key is new (numbered in order).
  uint32_t find(const VertexKey& key, bool* added) {
    for (size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
      const uint32_t s = slots_[i];
      if (s == kFree) {
        slots_[i] = static_cast<uint32_t>(keys_.size());
        keys_.push_back(key);
        *added = true;
        return slots_[i];
      }
      if (keys_[s] == key) {
        *added = false;
        return s;
      }
    }
  }

 private:
  static constexpr uint32_t kFree = 0xffffffff;
  static size_t hash(const VertexKey& k) {
    uint32_t w[sizeof k / 4];
    std::memcpy(w, &k, sizeof w);
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (const uint32_t x : w) h = (h ^ x) * 0xff51afd7ed558ccdull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
  std::vector<uint32_t> slots_;
  std::vector<VertexKey> keys_;
  size_t mask_;
};

void addMesh(ModelData& model, const Object& obj, int32_t frameIndex,
             const std::vector<Vec3>& positions, const FaceList& faces) {
  // Triangles (quads split, larger faces fanned) with their corners.
  struct Tri {
    Corner c[3];
    int32_t material;
    Vec3 normal;
  };
  std::vector<Tri> tris;
  size_t triCount = 0;
  for (const Face& f : faces.faces) triCount += f.count - 2;  // faces have 3 points or more
  tris.reserve(triCount);
  for (const Face& f : faces.faces) {
    const Corner* c = faces.of(f);
    for (size_t k = 1; k + 1 < f.count; ++k) {
      Tri t{{c[0], c[k], c[k + 1]}, f.material, {}};
      t.normal = triangleNormal(positions[t.c[0].vertex], positions[t.c[1].vertex],
                                positions[t.c[2].vertex]);
      tris.push_back(t);
    }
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
  // Vertex v's groups are groupCount[v] entries from groups[first[v]] on (it has no more
  // groups than triangles around it).
  const bool smoothing = cosFacet <= 1.0f;
  std::vector<Group> groups(smoothing ? around.size() : 0);
  std::vector<uint32_t> groupCount(smoothing ? positions.size() : 0, 0);
  for (size_t v = 0; v < groupCount.size(); ++v) {
    Group* own = groups.data() + first[v];
    uint32_t& n = groupCount[v];
    for (uint32_t k = first[v]; k < first[v + 1] && n <= kMaxGroups; ++k) {
      const Vec3 tn = tris[around[k]].normal;
      Group* g = std::find_if(own, own + n, [&](const Group& e) {
        return e.normal.x == tn.x && e.normal.y == tn.y && e.normal.z == tn.z;
      });
      if (g == own + n)
        own[n++] = Group{tn, 1};
      else
        g->count += 1;
    }
  }
  Mesh mesh;
  mesh.name = obj.name;
  mesh.frame = frameIndex;
  mesh.hasVertexColors = obj.hasColors;
  VertexTable made(3 * tris.size());
  mesh.vertices.reserve(3 * tris.size());
  mesh.indices.reserve(3 * tris.size());
  mesh.triangleMaterial.reserve(tris.size());
  for (const Tri& t : tris) {
    for (const Corner& c : t.c) {
      Vec3 n = t.normal;
      if (c.vertex < groupCount.size() && groupCount[c.vertex] <= kMaxGroups) {
        Vec3 sum{0, 0, 0};
        const Group* own = groups.data() + first[c.vertex];
        for (const Group& g : std::span<const Group>(own, groupCount[c.vertex]))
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
      bool added = false;
      const uint32_t index = made.find(key, &added);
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
      mesh.indices.push_back(index);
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
  // Clean faces: indices checked, repeated points removed, edges (< 3 points) dropped. A
  // short face is searched for repeats directly, a long one through a set (no file makes
  // this quadratic).
  constexpr uint32_t kShortFace = 16;
  FaceList polys;
  polys.faces.reserve(obj.faces.size());
  polys.corners.reserve(obj.corners.size());
  std::unordered_set<uint32_t> seen;
  for (Face face : obj.faces) {
    const Corner* corners = obj.corners.data() + face.first;
    const uint32_t start = static_cast<uint32_t>(polys.corners.size());
    if (face.count > kShortFace) seen.clear();
    for (uint32_t i = 0; i < face.count; ++i) {
      const Corner& c = corners[i];
      if (c.vertex >= nv) {
        throw MqoError{face.line, "face vertex index " + std::to_string(c.vertex) +
                                      " out of range (" + std::to_string(nv) + " vertices)"};
      }
      bool repeated;
      if (face.count <= kShortFace) {
        repeated = std::any_of(polys.corners.begin() + start, polys.corners.end(),
                               [&](const Corner& k) { return k.vertex == c.vertex; });
      } else {
        repeated = !seen.insert(c.vertex).second;
      }
      if (!repeated) polys.corners.push_back(c);
    }
    const uint32_t kept = static_cast<uint32_t>(polys.corners.size()) - start;
    if (kept < 3) {
      polys.corners.resize(start);
      continue;
    }
    face.first = start;
    face.count = kept;
    if (face.material >= static_cast<int32_t>(model.materials.size())) face.material = -1;
    polys.faces.push_back(face);
  }
  if (polys.faces.empty()) return;

  // Mirrored copies: one per combination of the mirror axes, each across all the axes of
  // its combination; an odd number of reflections reverses the winding.
  const int axes = obj.mirror != 0 ? obj.mirrorAxes : 0;
  std::vector<int> copies;
  for (int s = 0; s < 8; ++s)
    if ((s & ~axes) == 0) copies.push_back(s);
  std::vector<Vec3> positions;
  positions.reserve(copies.size() * obj.vertices.size());
  FaceList all;
  all.faces.reserve(copies.size() * polys.faces.size());
  all.corners.reserve(copies.size() * polys.corners.size());
  for (size_t ci = 0; ci < copies.size(); ++ci) {
    const int s = copies[ci];
    for (const Vec3& p : obj.vertices)
      positions.push_back(Vec3{s & 1 ? -p.x : p.x, s & 2 ? -p.y : p.y, s & 4 ? -p.z : p.z});
    const bool reverse = __builtin_popcount(s) % 2 == 1;
    for (const Face& face : polys.faces) {
      all.add(face, polys.of(face));
      Corner* copy = all.corners.data() + all.faces.back().first;
      for (uint32_t k = 0; k < face.count; ++k) copy[k].vertex += static_cast<uint32_t>(ci) * nv;
      if (reverse) std::reverse(copy + 1, copy + face.count);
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
