// Builds stage geometry in the game's world coordinates (left-handed, Y up) from solid pieces:
// gridded floors, vertical walls, boxes with flat or sloping tops, prisms and bevelled slabs.
// Every triangle is wound so that (b - a) x (c - a) points out of the solid, and every wall
// quad has two exactly vertical edges, so its normal has a y of exactly zero.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "geometry.h"
#include "mqo_writer.h"

namespace assetgen {

using HeightFn = std::function<double(double x, double z)>;
using Gaps = std::vector<std::pair<double, double>>;     // omitted stretches along a side
using Outline = std::vector<std::pair<double, double>>;  // (x, z) corners in order around a shape

// Sides of an axis-aligned box, by the direction their face looks.
enum Side { kWest, kEast, kSouth, kNorth };  // -X, +X, -Z, +Z

struct Box {
  double x0, x1, z0, z1;
  double bottom = 0;
  double top = 0;               // height at (x0, z0)
  double riseX = 0, riseZ = 0;  // slope of the top, height per unit along +X and +Z
  int topMaterial = 0, sideMaterial = 0;
  bool side[4] = {true, true, true, true};
  Gaps gaps[4];  // in world units along the side (x for south/north, z for west/east)
  bool underside = false;
  double topAt(double x, double z) const { return top + riseX * (x - x0) + riseZ * (z - z0); }
};

class StageBuilder {
 public:
  void beginObject(const std::string& name);

  // One triangle; the corner order is flipped when needed so its normal agrees with outward.
  void triangle(V3 a, V3 b, V3 c, const double uv[3][2], int material, V3 outward);
  // p0..p3 around the quad; uv per corner.
  void quad(const V3 p[4], const double uv[4][2], int material, V3 outward);

  // Floor (up) or ceiling (down) over a rectangle, in cells of at most `cell` units, each cell
  // mapping the whole texture.
  void floorGrid(double x0, double x1, double z0, double z1, const HeightFn& height, double cell,
                 int material, bool up);
  // Flat floor at height 0 over a convex outline, in the cells of a grid of at most `cell`
  // units over its bounds; cells the outline cuts keep only their part inside it.
  void floorInside(const Outline& outline, double cell, int material);
  // A vertical wall above the line from a to b (x, z), between bottom and top, looking along
  // outward (horizontal), in columns of at most `column` and rows of at most `row` units.
  void wall(double ax, double az, double bx, double bz, const HeightFn& bottom, const HeightFn& top,
            V3 outward, double column, double row, int material, const Gaps& gaps = {});
  void box(const Box& b, double cell = 700, double column = 800, double row = 800);
  // Upright prism over a convex footprint (x, z pairs in order around it).
  void prism(const Outline& footprint, double bottom, double top, int topMaterial, int sideMaterial,
             double row = 800);
  // Upright faces along a convex outline around the origin, looking in, from `bottom` to
  // `top`, in columns split as a wall of `column` along it is; the texture's rows v0 at the
  // top to v1 at the bottom, so its wrapped edges can be kept out of sight.
  void band(const Outline& outline, double bottom, double top, double column, double v0, double v1,
            int material);
  // A roof seen from below over a convex outline whose centre is the origin: a fan of
  // triangles from the apex above the origin down to the outline at `rim`, its edges split at
  // the same points as a wall of `column` along the outline, so the two meet without cracks.
  // The texture lies flat over it, its square spanning -span..span in x and z.
  void tent(const Outline& outline, double rim, double apex, double column, double span,
            int material);
  // Flat-topped slab whose free sides slope inward down to a smaller underside, so nothing of
  // it is a wall. inset[side] is how far the underside edge lies inside the top edge; a side
  // with a negative inset is attached to something and is not built.
  void bevelledSlab(double x0, double x1, double z0, double z1, double bottom, double top,
                    const double inset[4], int topMaterial, int sideMaterial, double cell = 700);

  MqoDocument document(const std::vector<MqoMaterial>& materials) const;
  int triangleCount() const;

 private:
  struct Object {
    std::string name;
    std::vector<V3> vertices;
    std::vector<MqoTriangle> triangles;
  };
  int vertexIndex(V3 p);
  std::vector<Object> objects_;
};

}  // namespace assetgen
