// What the renderer keeps of a model it has drawn: its meshes uploaded once, at their first
// draw, split into parts of one material and one bone palette each, and a still model's
// opaque triangles in pieces that can be drawn nearest first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/depth_order.h"
#include "platform/gfx/gl.h"

namespace mirage {

struct ModelData;

struct GpuPart {
  int32_t material = -1;
  std::vector<int> palette;  // mesh bone index per palette slot
  GLsizei firstIndex = 0;
  GLsizei indexCount = 0;
};

struct GpuMesh {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  std::vector<GpuPart> parts;
  std::vector<uint32_t> indices;  // kept until the model's depth order is added to them
  bool finiteColors = true;       // no vertex colour is infinite or NaN
};

// Where a piece of the depth order lies in its mesh's index buffer: its triangles in their own
// order, then the same backwards.
struct GpuPieceRange {
  GLsizei first = 0;
  GLsizei backwardsFirst = 0;
  GLsizei count = 0;
};

struct GpuModel {
  std::weak_ptr<const ModelData> data;
  std::vector<GpuMesh> meshes;
  // A model of still meshes only has its opaque triangles in pieces that can be drawn nearest
  // first (see depth_order.h); none for a skinned model.
  DepthOrder order;
  std::vector<GpuPieceRange> pieceRanges;
};

}  // namespace mirage
