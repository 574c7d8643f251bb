// Steps shared by the model readers when they turn a file's polygons into a Mesh.
#pragma once

#include <vector>

#include "platform/model/model_data.h"

namespace mirage {

// Area-weighted smooth normal per vertex from the mesh's triangles (clockwise fronts).
void computeVertexNormals(Mesh& mesh);

// Unit normal of the triangle a, b, c with clockwise front faces; zero when degenerate.
Vec3 triangleNormal(Vec3 a, Vec3 b, Vec3 c);

struct Influence {
  uint32_t vertex;
  uint32_t bone;
  float weight;
};

// Writes the skin weights into the mesh's vertices: per vertex the (at most four) largest
// positive weights, renormalised to sum 1. `sourceVertex[i]` is the file vertex that mesh
// vertex i was made from. A vertex no bone weights gets an extra bone that follows the mesh's
// own frame, so every vertex of a skinned mesh sums to 1.
void applySkinWeights(Mesh& mesh, std::vector<Influence> influences,
                      const std::vector<uint32_t>& sourceVertex, uint32_t fileVertexCount);

}  // namespace mirage
