// Moves an actor through the stage: wall slide and push-out, ceilings, floors, landing and
// walking off ledges.
#include <cmath>

#include "game/actor/actor.h"
#include "game/game.h"
#include "game/rules.h"

namespace {

struct WallList {
  const PolyHit* polys[MaxListed];
  int count;
};

Vec3 Lifted(Vec3 p, float height) {
  return Vec3{p.x, p.y + height, p.z};
}

// Slack for the box tests below, far above the rounding of the float coordinates.
constexpr float CullMargin = 1.0f;

// Whether the triangle's box comes within `reach` of the box [lo, hi] on every axis; when it
// does not, no point of the triangle is that close to the box, so the exact test would say no.
bool BoxesNear(Vec3 lo, Vec3 hi, float reach, const PolyHit* poly) {
  const Vec3* v = poly->vertex;
  reach += CullMargin;
  // Each test asks whether all three corners lie beyond one face of the widened box; a NaN
  // corner never counts as beyond, so such a polygon goes on to the exact test.
  const float xHi = hi.x + reach, xLo = lo.x - reach;
  if (v[0].x > xHi && v[1].x > xHi && v[2].x > xHi) return false;
  if (v[0].x < xLo && v[1].x < xLo && v[2].x < xLo) return false;
  const float zHi = hi.z + reach, zLo = lo.z - reach;
  if (v[0].z > zHi && v[1].z > zHi && v[2].z > zHi) return false;
  if (v[0].z < zLo && v[1].z < zLo && v[2].z < zLo) return false;
  const float yHi = hi.y + reach, yLo = lo.y - reach;
  if (v[0].y > yHi && v[1].y > yHi && v[2].y > yHi) return false;
  if (v[0].y < yLo && v[1].y < yLo && v[2].y < yLo) return false;
  return true;
}

bool Touches(Vec3 feet, const PolyHit* wall) {
  // Most walls of the list are nowhere near the body: skip the exact test for those.
  if (!BoxesNear(feet, Lifted(feet, BodyHeight), BodyRadius, wall)) return false;
  return capsuleTriangleHit(feet, Lifted(feet, BodyHeight), BodyRadius, wall->vertex[0],
                            wall->vertex[1], wall->vertex[2]) != 0;
}

bool TouchesAny(Vec3 feet, const WallList& walls) {
  for (int i = 0; i < walls.count; ++i) {
    if (Touches(feet, walls.polys[i])) return true;
  }
  return false;
}

// Where the vertical probe from `start` to `end` meets the polygon, if it does.
LineHit Probe(Vec3 start, Vec3 end, const PolyHit* poly) {
  const Vec3 lo{start.x, std::fmin(start.y, end.y), start.z};
  const Vec3 hi{start.x, std::fmax(start.y, end.y), start.z};
  if (!BoxesNear(lo, hi, 0.0f, poly)) return LineHit{0, Vec3{0, 0, 0}};
  return segmentTriangleHit(start, end, poly->vertex[0], poly->vertex[1], poly->vertex[2]);
}

// Pushes the candidate out along the normals of the walls it touches, at most 16 passes;
// after that it stays where the pushes left it.
Vec3 PushOut(Vec3 candidate, const WallList& walls) {
  for (int pass = 0; pass < PushPasses; ++pass) {
    for (int i = 0; i < walls.count; ++i) {
      const PolyHit* wall = walls.polys[i];
      if (!Touches(candidate, wall)) continue;
      candidate = VecAdd(candidate, VecScale(wall->normal, PushDistance));
      if (!TouchesAny(candidate, walls)) return candidate;
    }
  }
  return candidate;
}

// Slides the move along each touched wall in turn, each slide starting again from the start
// position; ends early once a slide reaches a free spot, else pushes out.
Vec3 SlideAlongWalls(Vec3 start, Vec3 move, const WallList& walls) {
  Vec3 candidate = VecAdd(start, move);
  bool wallHit = false;
  for (int i = 0; i < walls.count; ++i) {
    const PolyHit* wall = walls.polys[i];
    if (!Touches(candidate, wall)) continue;
    wallHit = true;
    const Vec3 across = VecCross(move, wall->normal);
    const Vec3 slide = VecCross(wall->normal, across);
    candidate = VecAdd(start, slide);
    if (!TouchesAny(candidate, walls)) return candidate;
  }
  if (wallHit) candidate = PushOut(candidate, walls);
  return candidate;
}

// The stage's polygons near a move, sorted: walls that reach above the feet's step height,
// and floors (ceilings alike; a NaN normal lands here too).
struct NearbyPolys {
  WallList walls;
  const PolyHit* floors[MaxListed];
  int floorCount;
};

void SortWallsFromFloors(const PolyHitList& list, float feetY, NearbyPolys* nearby) {
  nearby->walls.count = 0;
  nearby->floorCount = 0;
  const float stepTop = feetY + WallStepHeight;
  for (int i = 0; i < list.count; ++i) {
    const PolyHit* poly = &list.polys[i];
    const float ny = poly->normal.y;
    if (ny > -WallNormalLimit && ny < WallNormalLimit) {
      const bool aboveStep =
          poly->vertex[0].y > stepTop || poly->vertex[1].y > stepTop || poly->vertex[2].y > stepTop;
      if (aboveStep && nearby->walls.count < MaxListed) {
        nearby->walls.polys[nearby->walls.count++] = poly;
      }
    } else if (nearby->floorCount < MaxListed) {
      nearby->floors[nearby->floorCount++] = poly;
    }
  }
}

// A moving body slides along the walls; a still one that touches a wall is pushed out.
Vec3 KeepOutOfWalls(Vec3 start, Vec3 move, Vec3 candidate, bool moving, const WallList& walls) {
  if (moving) return SlideAlongWalls(start, move, walls);
  if (TouchesAny(candidate, walls)) return PushOut(candidate, walls);
  return candidate;
}

// A rising actor's head stops just under the lowest ceiling along the body's axis, and the
// rise turns into a fall.
void StopAtCeiling(Actor* actor, Vec3* candidate, const NearbyPolys& nearby) {
  bool hit = false;
  float lowest = 0.0f;
  const Vec3 top = Lifted(*candidate, BodyHeight);
  for (int i = 0; i < nearby.floorCount; ++i) {
    const LineHit h = Probe(*candidate, top, nearby.floors[i]);
    if (h.hit && (!hit || h.point.y <= lowest)) {
      lowest = h.point.y;
      hit = true;
    }
  }
  if (hit) {
    candidate->y = lowest - BodyHeight;
    actor->riseSpeed = -actor->riseSpeed;
  }
}

// Standing, running or falling: the highest floor along the body's axis carries the feet, and
// a falling actor lands on it. A grounded actor with no floor under it has walked off a ledge.
void SettleOnFloor(Actor* actor, Vec3* candidate, bool moving, const NearbyPolys& nearby) {
  const float depth = actor->mode == ActorMode::Jump ? AirProbeDepth : GroundProbeDepth;
  const Vec3 top = Lifted(*candidate, BodyHeight);
  const Vec3 bottom{candidate->x, candidate->y - depth, candidate->z};
  bool hit = false;
  float highest = 0.0f;
  for (int i = 0; i < nearby.floorCount; ++i) {
    const LineHit h = Probe(top, bottom, nearby.floors[i]);
    if (h.hit && (!hit || h.point.y >= highest)) {
      highest = h.point.y;
      hit = true;
    }
  }
  if (hit) {
    candidate->y = highest;
    actor->riseSpeed = 0.0f;
    if (actor->mode == ActorMode::Jump) {
      if (moving) {
        ActorPlayAnim(actor, ActorAnim::Run);
        actor->mode = ActorMode::Run;
      } else {
        ActorPlayAnim(actor, ActorAnim::Stand);
        actor->mode = ActorMode::Stand;
      }
      actor->animMix = 1.0f;  // a landing shows at full weight at once
    }
  } else if (actor->mode != ActorMode::Jump) {
    // Walked off a ledge: a small hop, then the fall.
    actor->mode = ActorMode::Jump;
    actor->riseSpeed = LedgeHopSpeed;
    ActorPlayAnim(actor, ActorAnim::Fall);
  }
}

}  // namespace

void ActorMove(Actor* actor, Vec3 move) {
  const Vec3 start = actor->pos;
  Vec3 candidate = VecAdd(start, move);

  const float radius = VecLength(move) + GatherMargin;
  PolyHitList list = collideSphere(gGame.stageModel, -1, start, radius);

  const bool moving = std::fabs(move.x) > MovingLimit || std::fabs(move.z) > MovingLimit;

  if (list.count > 0) {
    NearbyPolys nearby;
    SortWallsFromFloors(list, start.y, &nearby);
    if (nearby.walls.count > 0) {
      candidate = KeepOutOfWalls(start, move, candidate, moving, nearby.walls);
    }
    if (nearby.floorCount > 0) {
      if (actor->mode == ActorMode::Jump && actor->riseSpeed > 0.0f) {
        StopAtCeiling(actor, &candidate, nearby);
      } else {
        SettleOnFloor(actor, &candidate, moving, nearby);
      }
    }
  }

  actor->pos = candidate;
  setModelPosition(actor->model, candidate);
  freeHitList(&list);
}
