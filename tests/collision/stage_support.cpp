/*
 * Builds a list of collision triangles from a seeded generator, one random shape per pass, then
 * appends three fixed triangles. The result depends on the order of the draws, so adding or moving
 * one changes the shapes after it. A second helper reduces a hit list to its polygon numbers.
 */
#include "stage_support.h"

namespace mirage::test {

namespace {

void addQuad(std::vector<CollisionTriangle>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, int frame,
             int mesh) {
  // Corners must run round the quad in order: the halves share the diagonal a-c and keep the same
  // winding.
  out.push_back({{a, b, c}, frame, mesh});
  out.push_back({{a, c, d}, frame, mesh});
}

}  // namespace

std::vector<CollisionTriangle> randomStage(ref::Rng& rng, int quads, float extent) {
  std::vector<CollisionTriangle> out;
  for (int i = 0; i < quads; ++i) {
    const int frame = i % 3;
    const int mesh = i % 5;
    const float x = rng.uniform(-extent, extent), z = rng.uniform(-extent, extent);
    // Needs an extent of at least 200, or the upper bound falls below 50.
    const float w = rng.uniform(50, extent / 4), h = rng.uniform(50, extent / 4);
    const float y = float(rng.integer(0, 4) * 400);
    switch (rng.integer(0, 3)) {
      case 0:  // floor
        addQuad(out, {x, y, z}, {x, y, z + h}, {x + w, y, z + h}, {x + w, y, z}, frame, mesh);
        break;
      case 1:  // wall facing x or z
        if (rng.integer(0, 1)) {
          addQuad(out, {x, y, z}, {x, y + h, z}, {x, y + h, z + w}, {x, y, z + w}, frame, mesh);
        } else {
          addQuad(out, {x, y, z}, {x + w, y, z}, {x + w, y + h, z}, {x, y + h, z}, frame, mesh);
        }
        break;
      case 2:  // slope
        addQuad(out, {x, y, z}, {x, y + h / 2, z + h}, {x + w, y + h / 2, z + h}, {x + w, y, z},
                frame, mesh);
        break;
      default: {  // small triangle at any angle
        const Vec3 c{x, y + rng.uniform(0, 800), z};
        // Adds one triangle where the other cases add two, so an index in the list does not give
        // the pass or its frame and mesh.
        out.push_back(
            {{VecAdd(c, rng.point(150)), VecAdd(c, rng.point(150)), VecAdd(c, rng.point(150))},
             frame,
             mesh});
        break;
      }
    }
  }
  // Degenerate triangles: collinear corners and a single point.
  out.push_back({{{0, 100, 0}, {300, 100, 0}, {600, 100, 0}}, 0, 0});
  out.push_back({{{-200, 50, 200}, {-200, 50, 200}, {-200, 50, 200}}, 1, 1});
  // One triangle across the whole stage, in every cell of its box.
  out.push_back({{{-extent, 0, -extent}, {extent, 1600, -extent}, {0, 800, extent}}, 2, 2});
  return out;
}

std::vector<int> polyNumbers(const PolyHitList& list) {
  std::vector<int> out;
  for (int i = 0; i < list.count; ++i) out.push_back(list.polys[i].polyNo);
  return out;
}

}  // namespace mirage::test
