// A .x mesh as the file states it, and how it becomes a Mesh the renderer can use.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/model/mesh_build.h"
#include "platform/model/model_data.h"

namespace mirage::xfile {

// A mesh as the file states it, before it is split into vertices the renderer can use.
struct RawMesh {
  std::string name;
  int32_t frame = -1;
  size_t line = 0;
  std::vector<Vec3> positions;
  std::vector<uint32_t> faceStart{0};  // face f uses faceIndex[faceStart[f] .. faceStart[f+1])
  std::vector<uint32_t> faceIndex;
  std::vector<Vec3> normals;
  std::vector<uint32_t> normalIndex;  // parallel to faceIndex when normals are given
  std::vector<float> uv;              // 2 per position
  std::vector<float> color;           // 4 per position
  bool hasColors = false;
  std::vector<uint32_t> faceSlot;      // per face: index into materialSlots
  std::vector<int32_t> materialSlots;  // model material index, or -1 until resolved by name
  std::vector<std::string> slotNames;  // parallel: the referenced name ("" inline)
  std::vector<Bone> bones;
  std::vector<Influence> influences;
};

using NameMap = std::unordered_map<std::string, int32_t>;

// Splits file vertices where faces give them different normals, fans the faces into
// triangles, resolves material references (`namedMaterials`) and bone frames (`frames`),
// computes normals the file lacks and writes the skin weights.
Mesh buildMesh(RawMesh& raw, const NameMap& namedMaterials, const NameMap& frames);

}  // namespace mirage::xfile
