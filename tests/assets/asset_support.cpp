/*
 * Flattens a model into world-space triangles and answers geometric questions about them.
 * worldTriangles loads the model, applies the frame transforms and returns copies, so the result
 * outlives the model. The distance functions build on one another: a segment is sampled as points,
 * and each point is measured to its closest point on the triangle. heightAt works separately, in
 * the xz plane.
 */
#include "asset_support.h"

#include <algorithm>
#include <cmath>

#include "platform/platform_tools.h"

namespace assets_test {

std::string assetPath(const std::string& name) {
  return std::string(MIRAGE_BINARY_DIR) + "/assets/" + name;
}

namespace {

Vec3 sub(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 add(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 scale(Vec3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Row-vector convention: the translation sits in row 3, and there is no division by w.
Vec3 transform(Vec3 p, const Mat4& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Closest point on triangle abc to p (the usual region test).
Vec3 closestPoint(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
  float d1 = dot(ab, ap), d2 = dot(ac, ap);
  // Corners and edges are ruled out in turn, so the last lines handle only points whose projection
  // falls inside the triangle.
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = sub(p, b);
  float d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // Projects onto edge ab. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 = 4 and d3 =
  // -12, so the fraction is 4 / 16 and the result (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return add(a, scale(ab, d1 / (d1 - d3)));
  Vec3 cp = sub(p, c);
  float d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return add(a, scale(ac, d2 / (d2 - d6)));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return add(b, scale(sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
  // va, vb and vc are unscaled barycentric weights. For p (1,1,5) over the same triangle they are
  // 128, 64 and 64, which gives (1,1,0).
  float denom = 1 / (va + vb + vc);
  return add(a, add(scale(ab, vb * denom), scale(ac, vc * denom)));
}

}  // namespace

std::vector<Triangle> worldTriangles(const std::string& file) {
  std::vector<Triangle> out;
  const int model = loadModel(file.c_str());
  const mirage::ModelInstance* instance = mirage::modelFromHandle(model);
  if (!instance) return out;
  std::vector<Mat4> worlds;
  mirage::modelFrameWorlds(*instance, worlds);
  for (const mirage::Mesh& mesh : instance->data->meshes) {
    // A negative frame index means the mesh hangs on no frame, so its vertices are used
    // untransformed.
    const Mat4 world = mesh.frame >= 0 ? worlds[mesh.frame] : MatIdentity();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      Triangle t;
      for (int k = 0; k < 3; ++k)
        t.v[k] = transform(mesh.vertices[mesh.indices[i + k]].position, world);
      Vec3 n = cross(sub(t.v[1], t.v[0]), sub(t.v[2], t.v[0]));
      float len = std::sqrt(dot(n, n));
      // A triangle with almost no area gets a fixed normal instead of a division by nearly zero;
      // its y of -1 also keeps isWall from matching it.
      t.normal = len * len < 1e-7f ? Vec3{-1, -1, -1} : scale(n, 1 / len);
      t.material = mesh.triangleMaterial[i / 3];
      out.push_back(t);
    }
  }
  deleteModel(model);
  return out;
}

bool isWall(const Triangle& t) {
  return t.normal.y > -1e-6f && t.normal.y < 1e-6f;
}

float pointTriangleDistance(Vec3 p, const Triangle& t) {
  Vec3 d = sub(p, closestPoint(p, t.v[0], t.v[1], t.v[2]));
  return std::sqrt(dot(d, d));
}

float segmentTriangleDistance(Vec3 a, Vec3 b, const Triangle& t, float step) {
  Vec3 ab = sub(b, a);
  // At least one interval, so a zero-length segment does not divide by zero below. A length of 12
  // with step 5 gives 3 intervals, sampled at 0, 4, 8 and 12.
  const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(dot(ab, ab)) / step)));
  float best = 1e30f;
  for (int i = 0; i <= n; ++i) {
    best = std::min(best, pointTriangleDistance(add(a, scale(ab, static_cast<float>(i) / n)), t));
  }
  return best;
}

bool heightAt(const Triangle& t, float x, float z, float* y) {
  // Barycentric coordinates in the xz plane.
  const Vec3 &a = t.v[0], &b = t.v[1], &c = t.v[2];
  float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
  // Seen from above, a vertical triangle has no area and so no single height; y is left untouched.
  if (std::fabs(det) < 1e-6f) return false;
  float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / det;
  float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
  // The small slack accepts points on an edge that rounding puts just outside.
  if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f) return false;
  *y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
  return true;
}

}  // namespace assets_test
