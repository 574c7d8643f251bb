#include "platform/model/mqo/mqo_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/model/mesh_build.h"
#include "platform/model/mqo/mqo_lines.h"

namespace mirage::mqo {

namespace {

struct Corner {
  uint32_t vertex;
  float u = 0, v = 0;
  uint32_t color = 0xffffffff;
};

struct Face {
  std::vector<Corner> corners;
  int32_t material = -1;  // as written; checked against the material count when built
  size_t line = 0;
};

struct Object {
  std::string name;
  int depth = 0;
  bool visible = true;
  bool smooth = true;
  float facet = 59.5f;
  int mirror = 0;
  int mirrorAxes = 0;
  float mirrorDistance = -1;   // < 0: no limit
  std::vector<Vec3> vertices;  // file coordinates (right-handed)
  std::vector<Face> faces;
  bool hasColors = false;
};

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
    size_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof k; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
  }
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size, ModelData& model) : lines_(data, size), model_(model) {}

  void run() {
    std::string_view line;
    lines_.next(&line);  // "Metasequoia Document", checked by the caller
    if (!lines_.next(&line)) lines_.fail("missing the Format line");
    if (!(equalsNoCase(line, "Format Text Ver 1.0") || equalsNoCase(line, "Format Text Ver 1.1")))
      lines_.fail("unsupported format '" + std::string(line) + "' (Format Text Ver 1.0 or 1.1)");
    while (lines_.next(&line)) {
      if (line.empty()) continue;
      Fields f(line);
      std::string_view word;
      f.word(&word);
      if (equalsNoCase(word, "Eof")) return;
      if (equalsNoCase(word, "Material") && opensChunk(line)) {
        materials();
      } else if (equalsNoCase(word, "Object") && opensChunk(line)) {
        std::string name;
        f.quoted(&name);
        object(name);
      } else if (opensChunk(line)) {
        skipChunk(line);
      } else {
        skipRaw(line);
      }
    }
  }

 private:
  void skipRaw(std::string_view line) {
    size_t n;
    if (rawSize(line, &n)) lines_.raw(n);
  }

  // Skips a chunk whose opening line has been read, nested chunks included.
  void skipChunk(std::string_view opening) {
    const std::string name(opening.substr(0, std::min<size_t>(opening.size(), 40)));
    int depth = 1;
    std::string_view line;
    while (depth > 0) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside '" + name + "'");
      if (closesChunk(line))
        --depth;
      else if (opensChunk(line))
        ++depth;
      else
        skipRaw(line);
    }
  }

  void materials() {
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside Material");
      if (closesChunk(line)) return;
      if (line.empty()) continue;
      material(line);
    }
  }

  // "name" key(values) ...: diffuse = dif x col, ambient = amb x col, emissive = emi x col,
  // specular = spc, alpha = col's alpha.
  void material(std::string_view line) {
    Fields f(line);
    Material m;
    std::string name;
    if (!f.quoted(&name)) lines_.fail("material line without a quoted name");
    float col[4] = {1, 1, 1, 1};
    float dif = 0.8f, amb = 0.6f, emi = 0, spc = 0;
    float ambCol[3] = {-1, -1, -1}, emiCol[3] = {-1, -1, -1}, spcCol[3] = {1, 1, 1};
    bool haveAmbCol = false, haveEmiCol = false;
    std::string_view key;
    while (f.word(&key)) {
      if (!f.take('(')) lines_.fail("expected '(' after " + std::string(key));
      double v[4] = {0, 0, 0, 0};
      auto numbers = [&](int n) {
        for (int i = 0; i < n; ++i)
          if (!f.number(&v[i])) lines_.fail("bad value in " + std::string(key) + "()");
        if (!f.take(')')) lines_.fail("expected ')' after " + std::string(key));
      };
      if (equalsNoCase(key, "col")) {
        numbers(4);
        for (int i = 0; i < 4; ++i) col[i] = static_cast<float>(v[i]);
      } else if (equalsNoCase(key, "dif") || equalsNoCase(key, "amb") || equalsNoCase(key, "emi") ||
                 equalsNoCase(key, "spc") || equalsNoCase(key, "power")) {
        numbers(1);
        const float x = static_cast<float>(v[0]);
        if (equalsNoCase(key, "dif")) dif = x;
        if (equalsNoCase(key, "amb")) amb = x;
        if (equalsNoCase(key, "emi")) emi = x;
        if (equalsNoCase(key, "spc")) spc = x;
        if (equalsNoCase(key, "power")) m.power = x;
      } else if (equalsNoCase(key, "amb_col") || equalsNoCase(key, "emi_col") ||
                 equalsNoCase(key, "spc_col")) {
        numbers(3);
        float* dst = equalsNoCase(key, "amb_col")   ? ambCol
                     : equalsNoCase(key, "emi_col") ? emiCol
                                                    : spcCol;
        for (int i = 0; i < 3; ++i) dst[i] = static_cast<float>(v[i]);
        haveAmbCol |= equalsNoCase(key, "amb_col");
        haveEmiCol |= equalsNoCase(key, "emi_col");
      } else if (equalsNoCase(key, "tex")) {
        if (!f.quoted(&m.textureName) || !f.take(')')) lines_.fail("malformed tex()");
      } else if (!f.skipGroup()) {
        lines_.fail("unclosed " + std::string(key) + "(");
      }
    }
    for (int i = 0; i < 3; ++i) {
      m.diffuse[i] = dif * col[i];
      m.ambient[i] = amb * (haveAmbCol ? ambCol[i] : col[i]);
      m.emissive[i] = emi * (haveEmiCol ? emiCol[i] : col[i]);
      m.specular[i] = spc * spcCol[i];
    }
    m.diffuse[3] = col[3];
    model_.materials.push_back(std::move(m));
  }

  void object(const std::string& name) {
    Object obj;
    obj.name = name;
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside Object");
      if (closesChunk(line)) break;
      if (line.empty()) continue;
      Fields f(line);
      std::string_view key;
      f.word(&key);
      double v = 0;
      if (equalsNoCase(key, "vertex") && opensChunk(line)) {
        vertices(obj);
      } else if (equalsNoCase(key, "BVertex") && opensChunk(line)) {
        binaryVertices(obj);
      } else if (equalsNoCase(key, "face") && opensChunk(line)) {
        faces(obj);
      } else if (opensChunk(line)) {
        skipChunk(line);
      } else if (f.number(&v)) {
        if (equalsNoCase(key, "depth")) obj.depth = static_cast<int>(std::clamp(v, 0.0, 1e6));
        if (equalsNoCase(key, "visible")) obj.visible = v != 0;
        if (equalsNoCase(key, "shading")) obj.smooth = v != 0;
        if (equalsNoCase(key, "facet")) obj.facet = static_cast<float>(v);
        if (equalsNoCase(key, "mirror")) obj.mirror = static_cast<int>(std::clamp(v, 0.0, 2.0));
        if (equalsNoCase(key, "mirror_axis"))
          obj.mirrorAxes = static_cast<int>(std::clamp(v, 0.0, 7.0));
        if (equalsNoCase(key, "mirror_dis")) obj.mirrorDistance = static_cast<float>(v);
      } else {
        skipRaw(line);
      }
    }
    build(obj);
  }

  void vertices(Object& obj) {
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside vertex");
      if (closesChunk(line)) return;
      if (line.empty()) continue;
      Fields f(line);
      double x, y, z;
      if (!f.number(&x) || !f.number(&y) || !f.number(&z)) lines_.fail("expected x y z");
      obj.vertices.push_back(
          Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    }
  }

  void binaryVertices(Object& obj) {
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside BVertex");
      if (closesChunk(line)) return;
      if (line.empty()) continue;
      Fields f(line);
      std::string_view key;
      f.word(&key);
      size_t bytes = 0;
      const bool hasRaw = rawSize(line, &bytes);
      if (equalsNoCase(key, "Vector") && hasRaw) {
        double n = -1;
        if (!f.number(&n) || n < 0 || static_cast<double>(bytes) != n * 12)
          lines_.fail("Vector count does not match its byte size");
        const uint8_t* p = lines_.raw(bytes);
        for (size_t i = 0; i < bytes / 12; ++i) {
          float xyz[3];
          std::memcpy(xyz, p + 12 * i, 12);  // little-endian float32 on our hosts
          for (float& c : xyz)
            if (!std::isfinite(c)) c = 0;
          obj.vertices.push_back(Vec3{xyz[0], xyz[1], xyz[2]});
        }
      } else if (opensChunk(line)) {
        skipChunk(line);
      } else if (hasRaw) {
        lines_.raw(bytes);
      }
    }
  }

  // k V(i...) M(m) UV(u v ...) COL(c ...); other groups ignored.
  void faces(Object& obj) {
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside face");
      if (closesChunk(line)) return;
      if (line.empty()) continue;
      Fields f(line);
      double k;
      if (!f.number(&k) || k < 0 || k != std::floor(k) || k > 1e6)
        lines_.fail("face without a point count");
      const size_t n = static_cast<size_t>(k);
      Face face;
      face.line = lines_.line();
      face.corners.resize(std::min<size_t>(n, line.size()));  // each point takes a character
      if (face.corners.size() != n) lines_.fail("face point count exceeds its line");
      bool haveV = false;
      std::string_view key;
      while (f.word(&key)) {
        if (!f.take('(')) lines_.fail("expected '(' after " + std::string(key));
        auto values = [&](size_t count, auto&& store) {
          for (size_t i = 0; i < count; ++i) {
            double v;
            if (!f.number(&v))
              lines_.fail("expected " + std::to_string(count) + " values in " + std::string(key) +
                          "()");
            store(i, v);
          }
          if (!f.take(')')) lines_.fail("expected ')' after " + std::string(key) + "()");
        };
        if (equalsNoCase(key, "V")) {
          values(n, [&](size_t i, double v) {
            if (v < 0 || v != std::floor(v) || v > 4e9) lines_.fail("bad vertex index");
            face.corners[i].vertex = static_cast<uint32_t>(v);
          });
          haveV = true;
        } else if (equalsNoCase(key, "M")) {
          values(1, [&](size_t, double v) {
            face.material = v >= 0 && v < 1e9 ? static_cast<int32_t>(v) : -1;
          });
        } else if (equalsNoCase(key, "UV")) {
          values(2 * n, [&](size_t i, double v) {
            (i % 2 ? face.corners[i / 2].v : face.corners[i / 2].u) = static_cast<float>(v);
          });
        } else if (equalsNoCase(key, "COL")) {
          values(n, [&](size_t i, double v) {
            face.corners[i].color = static_cast<uint32_t>(std::clamp(v, 0.0, 4294967295.0));
          });
          obj.hasColors = true;
        } else if (!f.skipGroup()) {
          lines_.fail("unclosed " + std::string(key) + "(");
        }
      }
      if (!haveV) lines_.fail("face without V()");
      obj.faces.push_back(std::move(face));
    }
  }

  // ---- geometry ----

  void build(Object& obj) {
    // The frame: hierarchy from depth (parent = the latest object one level up).
    while (static_cast<int>(parents_.size()) > obj.depth) parents_.pop_back();
    Frame frame;
    frame.name = obj.name;
    frame.parent = parents_.empty() ? -1 : parents_.back();
    model_.frames.push_back(frame);
    const int32_t frameIndex = static_cast<int32_t>(model_.frames.size() - 1);
    parents_.push_back(frameIndex);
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
      if (face.material >= static_cast<int32_t>(model_.materials.size())) face.material = -1;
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
    addMesh(obj, frameIndex, positions, all);
  }

  // "Connected" mirroring: each open boundary edge of the stored half is joined to its image
  // in the copy mirrored across one more axis by a quad (only edges within mirror_dis of the
  // plane when the file gives a distance).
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

  void addMesh(const Object& obj, int32_t frameIndex, const std::vector<Vec3>& positions,
               const std::vector<Face>& faces) {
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
    const float cosFacet = obj.smooth ? std::cos(obj.facet * 3.14159265f / 180.0f) : 2.0f;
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
    model_.meshes.push_back(std::move(mesh));
  }

  Lines lines_;
  ModelData& model_;
  std::vector<int32_t> parents_;
};

}  // namespace

bool readMqoFile(const uint8_t* data, size_t size, ModelData& model, std::string* error) {
  try {
    Reader reader(data, size, model);
    reader.run();
  } catch (const MqoError& e) {
    *error = "line " + std::to_string(e.line) + ": " + e.reason;
    return false;
  }
  return true;
}

}  // namespace mirage::mqo
