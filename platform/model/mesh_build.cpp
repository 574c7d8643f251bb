/*
 * Derives per-vertex normals and skin bindings for a mesh whose vertices and indices are already
 * filled in. Normals need positions and triangles, skinning needs the bone list, and neither uses
 * the other's result. Both index directly: each triangle index must be below the vertex count, and
 * sourceVertex needs an entry below fileVertexCount for each mesh vertex.
 */
#include "platform/model/mesh_build.h"

#include <algorithm>
#include <cmath>

namespace mirage {

Vec3 triangleNormal(Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 n = VecCross(VecSub(b, a), VecSub(c, a));
  const float len = std::sqrt(VecDot(n, n));
  // Written as a negation so that a NaN length is caught along with zero.
  if (!(len > 0) || !std::isfinite(len)) return Vec3{0, 0, 0};
  return VecScale(n, 1.0f / len);
}

void computeVertexNormals(Mesh& mesh) {
  std::vector<Vec3> sum(mesh.vertices.size(), Vec3{0, 0, 0});
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
    const Vec3 a = mesh.vertices[i0].position, b = mesh.vertices[i1].position,
               c = mesh.vertices[i2].position;
    const Vec3 n = VecCross(VecSub(b, a), VecSub(c, a));  // length = twice the area
    // One non-finite triangle would otherwise spoil the normal of each vertex it shares.
    if (!std::isfinite(VecDot(n, n))) continue;
    for (uint32_t i : {i0, i1, i2}) sum[i] = VecAdd(sum[i], n);
  }
  for (size_t i = 0; i < sum.size(); ++i) {
    const float len = std::sqrt(VecDot(sum[i], sum[i]));
    // A vertex in no triangle, or whose triangle normals cancel out, gets straight up instead of a
    // division by zero.
    mesh.vertices[i].normal = len > 0 ? VecScale(sum[i], 1.0f / len) : Vec3{0, 1, 0};
  }
}

void applySkinWeights(Mesh& mesh, std::vector<Influence> influences,
                      const std::vector<uint32_t>& sourceVertex, uint32_t fileVertexCount) {
  if (mesh.bones.empty()) return;
  influences.erase(std::remove_if(influences.begin(), influences.end(),
                                  [&](const Influence& in) {
                                    // Drops NaN weights too, which the sort below could not order
                                    // consistently.
                                    return !(in.weight > 0) || in.vertex >= fileVertexCount;
                                  }),
                   influences.end());
  // Per file vertex, its influences from the largest weight down.
  std::stable_sort(influences.begin(), influences.end(),
                   [](const Influence& a, const Influence& b) {
                     return a.vertex != b.vertex ? a.vertex < b.vertex : a.weight > b.weight;
                   });
  // Running totals give each file vertex its range in the sorted list: counts 2, 0, 3 become 0, 2,
  // 2, 5, so vertex 2 owns entries 2 to 4.
  std::vector<uint32_t> first(fileVertexCount + 1, 0);
  for (const Influence& in : influences) ++first[in.vertex + 1];
  for (uint32_t v = 0; v < fileVertexCount; ++v) first[v + 1] += first[v];

  int32_t rigidBone = -1;  // the extra bone for unweighted vertices, made when first needed
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    Vertex& vx = mesh.vertices[i];
    const uint32_t src = sourceVertex[i];
    const uint32_t b = first[src], e = std::min(first[src + 1], b + kMaxBoneInfluences);
    float total = 0;
    for (uint32_t k = b; k < e; ++k) total += influences[k].weight;
    if (e == b || !(total > 0)) {
      if (rigidBone < 0) {
        Bone rigid;
        rigid.name = "";
        rigid.frame = mesh.frame;
        rigid.implicit = true;
        mesh.bones.push_back(rigid);
        // Appended after the file's bones, so the bone indices in the influences stay valid.
        rigidBone = static_cast<int32_t>(mesh.bones.size() - 1);
      }
      vx.bone[0] = static_cast<uint16_t>(rigidBone);
      vx.weight[0] = 1;
      continue;
    }
    for (uint32_t k = b; k < e; ++k) {
      vx.bone[k - b] = static_cast<uint16_t>(influences[k].bone);
      // Weights 6, 3, 2, 1, 1 keep the first four, total 12, and become 0.5, 0.25, 0.167 and
      // 0.083.
      vx.weight[k - b] = influences[k].weight / total;
    }
  }
}

}  // namespace mirage
