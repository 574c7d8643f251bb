/*
 * Turns a mesh as parsed into indexed triangles with one normal per vertex. File corners are first
 * mapped to output vertices, and that map then drives the vertex data, the triangles and the skin
 * weights. Material and bone names are looked up in maps that must already cover the whole file.
 */
#include "platform/model/xfile/x_mesh.h"

#include <algorithm>
#include <cmath>

namespace mirage::xfile {

Mesh buildMesh(RawMesh& raw, const NameMap& namedMaterials, const NameMap& frames) {
  Mesh mesh;
  mesh.name = raw.name;
  mesh.frame = raw.frame;
  // An empty index list means no usable normals, even if raw.normals holds some.
  const bool normals = !raw.normalIndex.empty();
  const uint32_t nv = static_cast<uint32_t>(raw.positions.size());

  // A vertex of ours is a file vertex with one normal: split where the file gives a vertex
  // different normals on different faces.
  std::vector<uint32_t> source;  // our vertex -> file vertex
  std::unordered_map<uint64_t, uint32_t> split;
  std::vector<uint32_t> corner(raw.faceIndex.size());
  for (size_t c = 0; c < raw.faceIndex.size(); ++c) {
    const uint32_t v = raw.faceIndex[c];
    if (!normals) {
      corner[c] = v;
      continue;
    }
    // Vertex and normal index packed into one key, so equal pairs share a vertex. A cube of 8
    // positions and 6 face normals yields 24 vertices; positions no face uses are left out on this
    // path.
    const uint64_t key = (static_cast<uint64_t>(v) << 32) | raw.normalIndex[c];
    const auto [it, added] = split.emplace(key, static_cast<uint32_t>(source.size()));
    if (added) source.push_back(v);
    corner[c] = it->second;
  }
  if (!normals) {
    source.resize(nv);
    for (uint32_t i = 0; i < nv; ++i) source[i] = i;
  }
  mesh.vertices.resize(source.size());
  for (size_t i = 0; i < source.size(); ++i) {
    Vertex& vx = mesh.vertices[i];
    const uint32_t s = source[i];
    vx.position = raw.positions[s];
    if (!raw.uv.empty()) {
      vx.u = raw.uv[2 * s];
      vx.v = raw.uv[2 * s + 1];
    }
    if (raw.hasColors)
      for (int c = 0; c < 4; ++c) vx.color[c] = raw.color[4 * s + c];
  }
  if (normals) {
    for (size_t c = 0; c < corner.size(); ++c) {
      Vec3 n = raw.normals[raw.normalIndex[c]];
      const float len = std::sqrt(VecDot(n, n));
      // A zero normal becomes straight up instead of a division by zero.
      mesh.vertices[corner[c]].normal = len > 0 ? VecScale(n, 1.0f / len) : Vec3{0, 1, 0};
    }
  }
  mesh.hasVertexColors = raw.hasColors;

  // Materials of the list, references resolved against the file's named materials.
  std::vector<int32_t> slotMaterial = raw.materialSlots;
  for (size_t s = 0; s < slotMaterial.size(); ++s)
    if (slotMaterial[s] < 0) {
      const auto it = namedMaterials.find(raw.slotNames[s]);
      slotMaterial[s] = it == namedMaterials.end() ? -1 : it->second;
    }

  // Faces fanned into triangles (0, k+1, k+2); faces of fewer than 3 corners dropped.
  const size_t faces = raw.faceStart.size() - 1;
  for (size_t f = 0; f < faces; ++f) {
    const uint32_t b = raw.faceStart[f], e = raw.faceStart[f + 1];
    int32_t mat = -1;
    // The face's slot may lie beyond the materials actually listed; such a face keeps -1.
    if (f < raw.faceSlot.size() && raw.faceSlot[f] < slotMaterial.size())
      mat = slotMaterial[raw.faceSlot[f]];
    // Five corners give (0,1,2), (0,2,3), (0,3,4); two give none.
    for (uint32_t k = b + 1; k + 1 < e; ++k) {
      mesh.indices.push_back(corner[b]);
      mesh.indices.push_back(corner[k]);
      mesh.indices.push_back(corner[k + 1]);
      mesh.triangleMaterial.push_back(mat);
    }
  }
  if (!normals) computeVertexNormals(mesh);

  // Takes the bones, and below the influences, out of `raw`, so a RawMesh can be built only once.
  mesh.bones = std::move(raw.bones);
  for (Bone& bone : mesh.bones) {
    const auto it = frames.find(bone.name);
    bone.frame = it == frames.end() ? -1 : it->second;
  }
  // Influences name file vertices, so `source` goes along to relate them to the split ones.
  applySkinWeights(mesh, std::move(raw.influences), source, nv);
  return mesh;
}

}  // namespace mirage::xfile
