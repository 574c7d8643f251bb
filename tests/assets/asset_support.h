// Shared helpers of the asset checks: where the build put the generated files, and the small
// geometry the stage checks need (world triangles, distances, vertical probes).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace assets_test {

// Path of a file the build generated into build/<preset>/assets.
std::string assetPath(const std::string& name);

struct Triangle {
  Vec3 v[3];
  Vec3 normal;  // (v1 - v0) x (v2 - v0), normalised in single precision as the game's queries do
  int material;
};

// Every triangle of a loaded model in world coordinates (frames at their default transforms).
std::vector<Triangle> worldTriangles(const std::string& file);

bool isWall(const Triangle& t);  // |normal.y| < 1e-6: what the game treats as a wall

// Shortest distance from point p to the triangle.
float pointTriangleDistance(Vec3 p, const Triangle& t);
// Shortest distance from the segment a-b to the triangle, sampled finely along the segment
// (accurate to within `step` / 2).
float segmentTriangleDistance(Vec3 a, Vec3 b, const Triangle& t, float step = 5);

// Height where the vertical line through (x, z) meets the triangle's plane inside it, or false.
bool heightAt(const Triangle& t, float x, float z, float* y);

}  // namespace assets_test
