// Coordinates are the game's world: +X east, +Z north, +Y up; the player starts at the origin
// and the wanderers at (-3000, 0, 2300), (-2500, 7300, -2500), (-2600, 0, -3100) and
// (2800, 0, 200). Everything is kept well clear of those spots.
#include "stage.h"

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
  kStageMaterialCount
};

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
  return {make("ground", "checker.tga", 1, 1, 1),        make("platform_top", "tiles.tga", 1, 1, 1),
          make("platform_side", "bricks.tga", 1, 1, 1),  make("ramp", "stripes.tga", 1, 1, 1),
          make("outer_wall", "bricks.tga", 0.7, 0.8, 1), make("pillar", "panels.tga", 1, 1, 1),
          make("guard", "bricks.tga", 1, 0.95, 0.7),     make("bridge", "tiles.tga", 0.6, 1, 0.7)};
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

// A ramp surface over [x0, x1] x [z0, z1] rising from `low` to `high` toward +Z (alongZ) or
// +X, with a guard wall along each long side rising `guard` above the surface. The ramp has
// no side faces of its own: the guards stand on them, so an actor on the ramp slides along
// the guards instead of being pushed off by the ramp's sloping flanks.
void ramp(StageBuilder& s, double x0, double x1, double z0, double z1, double low, double high,
          bool alongZ, double guard, double guardWidth = 200) {
  Box r = solid(x0, x1, z0, z1, low);
  r.bottom = low > 0 ? low : 0;
  if (alongZ) {
    r.riseZ = (high - low) / (z1 - z0);
  } else {
    r.riseX = (high - low) / (x1 - x0);
  }
  r.topMaterial = kRamp;
  for (bool& side : r.side) side = false;
  s.box(r, 700);
  Box g = r;
  g.top = low + guard;
  g.topMaterial = kGuard;
  g.sideMaterial = kGuard;
  for (bool& side : g.side) side = true;
  if (alongZ) {
    Box a = g, b = g;
    a.x0 = x0 - guardWidth;
    a.x1 = x0;
    b.x0 = x1;
    b.x1 = x1 + guardWidth;
    s.box(a, 1000);
    s.box(b, 1000);
  } else {
    Box a = g, b = g;
    a.z0 = z0 - guardWidth;
    a.z1 = z0;
    b.z0 = z1;
    b.z1 = z1 + guardWidth;
    s.box(a, 1000);
    s.box(b, 1000);
  }
}

std::vector<std::pair<double, double>> rectangle(double x0, double x1, double z0, double z1) {
  return {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};
}

std::vector<std::pair<double, double>> circle(double cx, double cz, double r, int sides) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < sides; ++i) {
    double a = 2 * kPi * i / sides;
    points.push_back({cx + r * MathCos(a), cz + r * MathSin(a)});
  }
  return points;
}

// A wall of the given thickness along the line from (ax, az) to (bx, bz).
std::vector<std::pair<double, double>> slab(double ax, double az, double bx, double bz,
                                            double thickness) {
  V3 d = normalized(V3{bx - ax, 0, bz - az});
  double nx = -d.z * thickness / 2, nz = d.x * thickness / 2;
  return {{ax + nx, az + nz}, {bx + nx, bz + nz}, {bx - nx, bz - nz}, {ax - nx, az - nz}};
}

void ground(StageBuilder& s) {
  s.beginObject("ground");
  HeightFn flat = [](double, double) { return 0.0; };
  s.floorGrid(-kStageHalfSize, kStageHalfSize, -kStageHalfSize, kStageHalfSize, flat, 625, kGround,
              true);
}

void outerWalls(StageBuilder& s) {
  s.beginObject("outer_walls");
  const double h = kStageHalfSize, t = 400, top = kOuterWallHeight;
  Box west = solid(-h - t, -h, -h, h, top), east = solid(h, h + t, -h, h, top);
  Box south = solid(-h - t, h + t, -h - t, -h, top), north = solid(-h - t, h + t, h, h + t, top);
  for (Box* b : {&west, &east, &south, &north}) {
    b->topMaterial = kOuterWall;
    b->sideMaterial = kOuterWall;
    for (bool& side : b->side) side = false;
  }
  west.side[kEast] = east.side[kWest] = south.side[kNorth] = north.side[kSouth] = true;
  for (const Box* b : {&west, &east, &south, &north}) s.box(*b, 2600, 1000, 1000);
}

// North-east: ramp to a terrace at 400, ramp to a tower block at 1200, ramp to the summit at
// 2400, whose west edge drops 2400 to the ground.
void climb(StageBuilder& s) {
  s.beginObject("climb");
  ramp(s, 3000, 4200, 1600, 3600, 0, 400, true, 300);
  Box terrace = solid(1500, 6000, 3600, 6600, 400);
  terrace.side[kEast] = false;  // inside the tower block
  terrace.gaps[kSouth] = {{3000, 4200}};
  s.box(terrace);
  ramp(s, 3000, 6000, 4600, 5600, 400, 1200, false, 300);
  Box tower = solid(6000, 8800, 3000, 6600, 1200);
  tower.side[kNorth] = false;  // inside the summit
  tower.gaps[kWest] = {{4600, 5600}};
  s.box(tower);
  ramp(s, 7000, 8200, 3600, 6600, 1200, 2400, true, 300);
  Box summit = solid(4800, 8800, 6600, 9400, 2400);
  summit.gaps[kSouth] = {{7000, 8200}};
  s.box(summit);
}

// North-west: two platforms at 1100 joined by a bridge whose underside is 800 above the ground
// (low enough to bump one's head on when jumping beneath it), and a ramp up to the east one.
void bridge(StageBuilder& s) {
  s.beginObject("bridge");
  s.box(solid(-9000, -6600, 5000, 8000, 1100));
  Box east = solid(-3400, -800, 5000, 8000, 1100);
  east.gaps[kSouth] = {{-2200, -1000}};
  s.box(east);
  ramp(s, -2200, -1000, 2200, 5000, 0, 1100, true, 300);
  const double inset[4] = {-1, -1, 200, 200};  // ends rest on the platforms
  s.bevelledSlab(-6600, -3400, 6000, 7000, 800, 1100, inset, kBridge, kBridge);
}

// South-east: a long rampart with an overhang at 850 to 1150 that can be walked under, and
// three blocks of 300, 700 and 1100 to jump onto.
void rampart(StageBuilder& s) {
  s.beginObject("rampart");
  s.box(solid(2000, 8000, -8200, -7600, 2600));
  const double inset[4] = {200, 200, -1, 200};  // the south side is built into the rampart
  s.bevelledSlab(3000, 6000, -7600, -6200, 850, 1150, inset, kBridge, kBridge);
  s.box(solid(1200, 2400, -3600, -2400, 300));
  s.box(solid(3400, 4600, -3600, -2400, 700));
  s.box(solid(5600, 6800, -3600, -2400, 1100));
}

// South-west: square and round pillars, a slanting wall and the beacon tower, whose top at
// 7000 stands beside the high wanderer start so that wanderer starts to fall at once.
void pillars(StageBuilder& s) {
  s.beginObject("pillars");
  for (double x : {-8500.0, -7000.0, -5500.0, -4000.0}) {
    s.prism(rectangle(x - 200, x + 200, -5700, -5300), 0, 2500, kPlatformTop, kPillar);
    s.prism(circle(x, -7500, 260, 12), 0, 2000, kPlatformTop, kPillar);
  }
  s.prism(slab(-8500, -3500, -5600, -1600, 300), 0, 1500, kGuard, kPlatformSide, 750);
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
  return s.document(stageMaterials());
}

}  // namespace assetgen
