// Coordinates are the game's world: +X east, +Z north, +Y up; the player starts at the origin
// and the wanderers at (-3000, 0, 2300), (-2500, 7300, -2500), (-2600, 0, -3100) and
// (2800, 0, 200). Everything is kept well clear of those spots.
//
// How big the yard can be. Nothing farther than the far plane is drawn, and it lies D + 20000
// from the eye, D = 240 / tan 30 = 416 on the 480-high back buffer: 20,416. The player's feet
// stay 200 (the body's radius) inside the outer walls; the camera looks at a point 400 above
// them from at most 1,600 away, and its probe (radius 50) pulls the eye in before it comes
// within 50 of a wall or the ground, so every eye lies inside the yard, 50 in from its walls.
// Its highest: the 2,700 tops of the last ramp's guards, plus a jump (rising 100 a frame, 3
// less each frame: 1,717), plus 400, plus 1,600 sin(55.6 degrees) = 1,320 at the pitch limit:
// 6,137, under the 6,500 walls, so the probe never meets the sky above them. A square yard's
// diagonal would cap it at about 12,000 across, so the yard is an octagon: its widest span is
// corner to corner, 2 x 8,400 / cos 22.5 = 18,184, and the farthest point of the stage from any eye
// is the sky's rim (7,500 up) at the opposite corner: 19,670, which leaves 746 to the far plane
// (the tent's apex is only 14,300 from any corner). The sky is a tent from that rim up to 11,000
// above the middle: over the falling wanderer's start it is 9,500 up, well above anything an
// actor's queries reach (its head at 8,000; its move query 800 around its feet, 8,130).
#include "stage.h"

#include <cmath>

#include "stage_builder.h"

namespace assetgen {
namespace {

enum StageMaterial {
  kGround,
  kPlatformTop,
  kPlatformSide,
  kRamp,
  kOuterWall,
  kPillar,
  kGuard,
  kBridge,
  kSkyBand,
  kSkyRoof,
  kStageMaterialCount
};

// The sky gives off its own light: the sun shines down and away from it.
MqoMaterial sky(MqoMaterial m) {
  m.diffuse = 0;
  m.ambient = 0;
  m.emissive = 1;
  return m;
}

std::vector<MqoMaterial> stageMaterials() {
  auto make = [](const char* name, const char* texture, double r, double g, double b) {
    MqoMaterial m;
    m.name = name;
    m.texture = texture;
    m.rgba[0] = r;
    m.rgba[1] = g;
    m.rgba[2] = b;
    return m;
  };
  return {
      make("ground", "checker.tga", 1, 1, 1),        make("platform_top", "tiles.tga", 1, 1, 1),
      make("platform_side", "bricks.tga", 1, 1, 1),  make("ramp", "stripes.tga", 1, 1, 1),
      make("outer_wall", "bricks.tga", 0.7, 0.8, 1), make("pillar", "panels.tga", 1, 1, 1),
      make("guard", "bricks.tga", 1, 0.95, 0.7),     make("bridge", "tiles.tga", 0.6, 1, 0.7),
      sky(make("sky", "sky.tga", 1, 1, 1)),          sky(make("sky_roof", "clouds.tga", 1, 1, 1))};
}

Box solid(double x0, double x1, double z0, double z1, double top) {
  Box b;
  b.x0 = x0;
  b.x1 = x1;
  b.z0 = z0;
  b.z1 = z1;
  b.top = top;
  b.topMaterial = kPlatformTop;
  b.sideMaterial = kPlatformSide;
  return b;
}

enum Rise { kTowardEast, kTowardWest, kTowardNorth };

// A ramp surface over [x0, x1] x [z0, z1] rising from `low` to `high` in the given direction,
// with a guard wall along each long side rising `guard` above the surface. The ramp has no
// side faces of its own: the guards stand on them, so an actor on the ramp slides along the
// guards instead of being pushed off by the ramp's sloping flanks.
void ramp(StageBuilder& s, double x0, double x1, double z0, double z1, double low, double high,
          Rise rise, double guard, double guardWidth = 200) {
  Box r = solid(x0, x1, z0, z1, low);
  r.bottom = low > 0 ? low : 0;
  if (rise == kTowardNorth) {
    r.riseZ = (high - low) / (z1 - z0);
  } else if (rise == kTowardEast) {
    r.riseX = (high - low) / (x1 - x0);
  } else {
    r.top = high;  // the height at x0
    r.riseX = -(high - low) / (x1 - x0);
  }
  r.topMaterial = kRamp;
  for (bool& side : r.side) side = false;
  s.box(r, 700);
  Box g = r;
  g.top = r.top + guard;
  g.topMaterial = kGuard;
  g.sideMaterial = kGuard;
  for (bool& side : g.side) side = true;
  Box a = g, b = g;
  if (rise == kTowardNorth) {
    a.x0 = x0 - guardWidth;
    a.x1 = x0;
    b.x0 = x1;
    b.x1 = x1 + guardWidth;
  } else {
    a.z0 = z0 - guardWidth;
    a.z1 = z0;
    b.z0 = z1;
    b.z1 = z1 + guardWidth;
  }
  s.box(a, 1000);
  s.box(b, 1000);
}

Outline rectangle(double x0, double x1, double z0, double z1) {
  return {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};
}

Outline circle(double cx, double cz, double r, int sides) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < sides; ++i) {
    double a = 2 * kPi * i / sides;
    points.push_back({cx + r * MathCos(a), cz + r * MathSin(a)});
  }
  return points;
}

// A wall of the given thickness along the line from (ax, az) to (bx, bz).
Outline slab(double ax, double az, double bx, double bz, double thickness) {
  V3 d = normalized(V3{bx - ax, 0, bz - az});
  double nx = -d.z * thickness / 2, nz = d.x * thickness / 2;
  return {{ax + nx, az + nz}, {bx + nx, bz + nz}, {bx - nx, bz - nz}, {ax - nx, az - nz}};
}

// The corners of a regular octagon around the origin whose sides lie `inradius` from it, two
// of them facing each axis direction, in counter-clockwise order seen from above.
Outline octagon(double inradius) {
  const double h = inradius, t = inradius * (std::sqrt(2.0) - 1);
  return {{h, -t}, {h, t}, {t, h}, {-t, h}, {-h, t}, {-h, -t}, {-t, -h}, {t, -h}};
}

// The ground reaches a little past the walls' foot, so no crack shows between the two; 17,500
// across, its cells are 625 wide, on whole numbers.
void ground(StageBuilder& s) {
  s.beginObject("ground");
  s.floorInside(octagon(kYardInradius + 350), 625, kGround);
}

// The walls face into the yard.
void outerWalls(StageBuilder& s) {
  s.beginObject("outer_walls");
  const Outline yard = octagon(kYardInradius);
  HeightFn foot = [](double, double) { return 0.0; };
  HeightFn top = [](double, double) { return kOuterWallHeight; };
  for (size_t i = 0; i < yard.size(); ++i) {
    const auto [ax, az] = yard[i];
    const auto [bx, bz] = yard[(i + 1) % yard.size()];
    const V3 inward = normalized(V3{-(ax + bx), 0, -(az + bz)});
    s.wall(ax, az, bx, bz, foot, top, inward, 1000, 1000, kOuterWall);
  }
}

// Above the walls a band of sky up to the rim, and the tent of sky from the rim to the apex.
// Its columns split where the walls' columns do, so no crack opens between them. The band
// shows only the middle half of its texture's height: the wrapped rows at the texture's top
// and bottom edge would blend haze and blue into a line along the band's edges.
void sky(StageBuilder& s) {
  s.beginObject("sky");
  const Outline yard = octagon(kYardInradius);
  s.band(yard, kOuterWallHeight, kSkyRimHeight, 1000, 0.25, 0.75, kSkyBand);
  s.tent(yard, kSkyRimHeight, kSkyApexHeight, 1000, kYardInradius, kSkyRoof);
}

// North: a ramp from the ground up to a terrace at 400, a ramp on the terrace up to a tower
// block at 1200, a ramp on that up to the summit at 2400, whose west edge drops 2400 to the
// ground. All three ramps rise toward the north.
void climb(StageBuilder& s) {
  s.beginObject("climb");
  ramp(s, 1600, 2800, 800, 2000, 0, 400, kTowardNorth, 300);
  Box terrace = solid(-600, 3400, 2000, 4000, 400);
  terrace.side[kNorth] = false;  // inside the tower block
  terrace.gaps[kSouth] = {{1600, 2800}};
  s.box(terrace);
  ramp(s, -200, 800, 2600, 4000, 400, 1200, kTowardNorth, 300);
  Box tower = solid(-600, 3400, 4000, 6200, 1200);
  tower.side[kNorth] = false;  // inside the summit
  tower.gaps[kSouth] = {{-200, 800}};
  s.box(tower);
  ramp(s, 1800, 2800, 4600, 6200, 1200, 2400, kTowardNorth, 300);
  Box summit = solid(-600, 3400, 6200, 7600, 2400);
  summit.gaps[kSouth] = {{1800, 2800}};
  s.box(summit);
}

// West: two platforms at 1100 joined by a bridge, running north, whose underside is 800 above
// the ground (low enough to bump one's head on when jumping beneath it), and a ramp rising west
// up to the south platform.
void bridge(StageBuilder& s) {
  s.beginObject("bridge");
  Box south = solid(-6400, -4200, -400, 1600, 1100);
  south.gaps[kEast] = {{-200, 800}};
  s.box(south);
  s.box(solid(-6400, -4200, 3200, 4600, 1100));
  ramp(s, -4200, -2200, -200, 800, 0, 1100, kTowardWest, 300);
  const double inset[4] = {200, 200, -1, -1};  // ends rest on the platforms
  s.bevelledSlab(-5800, -4800, 1600, 3200, 800, 1100, inset, kBridge, kBridge);
}

// South: a long rampart with an overhang at 850 to 1150 that can be walked under, and, to the
// north-east of it, three blocks of 300, 700 and 1100 to jump onto.
void rampart(StageBuilder& s) {
  s.beginObject("rampart");
  s.box(solid(-800, 3400, -7600, -7000, 2600));
  const double inset[4] = {200, 200, -1, 200};  // the south side is built into the rampart
  s.bevelledSlab(200, 2800, -7000, -5600, 850, 1150, inset, kBridge, kBridge);
  s.box(solid(1200, 2400, -4000, -2800, 300));
  s.box(solid(3400, 4600, -4000, -2800, 700));
  s.box(solid(5600, 6800, -4000, -2800, 1100));
}

// South-west: square and round pillars, a slanting wall and the beacon tower, whose top at
// 7000 stands beside the high wanderer start so that wanderer starts to fall at once.
void pillars(StageBuilder& s) {
  s.beginObject("pillars");
  for (double x : {-6300.0, -5100.0, -3900.0, -2700.0}) {
    s.prism(rectangle(x - 200, x + 200, -4400, -4000), 0, 2500, kPlatformTop, kPillar);
  }
  for (double x : {-5000.0, -3800.0, -2600.0, -1400.0}) {
    s.prism(circle(x, -5600, 260, 12), 0, 2000, kPlatformTop, kPillar);
  }
  s.prism(slab(-7400, -3400, -5200, -1600, 300), 0, 1500, kGuard, kPlatformSide, 750);
  s.prism(rectangle(-3400, -2900, -2750, -2250), 0, 7000, kPlatformTop, kPillar, 1000);
}

}  // namespace

MqoDocument buildStage() {
  StageBuilder s;
  ground(s);
  outerWalls(s);
  climb(s);
  bridge(s);
  rampart(s);
  pillars(s);
  sky(s);
  return s.document(stageMaterials());
}

}  // namespace assetgen
