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

}  // namespace

void ActorMove(Actor* actor, Vec3 move) {
  const Vec3 start = actor->pos;
  Vec3 candidate = VecAdd(start, move);

  const float radius = VecLength(move) + GatherMargin;
  PolyHitList list = collideSphere(gGame.stageModel, -1, start, radius);

  const bool moving = std::fabs(move.x) > MovingLimit || std::fabs(move.z) > MovingLimit;

  if (list.count > 0) {
    WallList walls;
    walls.count = 0;
    const PolyHit* floors[MaxListed];
    int floorCount = 0;

    const float stepTop = start.y + WallStepHeight;
    for (int i = 0; i < list.count; ++i) {
      const PolyHit* poly = &list.polys[i];
      const float ny = poly->normal.y;
      if (ny > -WallNormalLimit && ny < WallNormalLimit) {
        const bool aboveStep = poly->vertex[0].y > stepTop || poly->vertex[1].y > stepTop ||
                               poly->vertex[2].y > stepTop;
        if (aboveStep && walls.count < MaxListed) walls.polys[walls.count++] = poly;
      } else if (floorCount < MaxListed) {
        // Floors and ceilings alike; a NaN normal lands here too.
        floors[floorCount++] = poly;
      }
    }

    if (walls.count > 0) {
      if (moving) {
        candidate = SlideAlongWalls(start, move, walls);
      } else if (TouchesAny(candidate, walls)) {
        candidate = PushOut(candidate, walls);
      }
    }

    if (floorCount > 0) {
      if (actor->mode == ActorMode::Jump && actor->riseSpeed > 0.0f) {
        // Rising: stop the head just under the lowest ceiling along the body's axis.
        bool hit = false;
        float lowest = 0.0f;
        const Vec3 top = Lifted(candidate, BodyHeight);
        for (int i = 0; i < floorCount; ++i) {
          const PolyHit* poly = floors[i];
          const LineHit h = Probe(candidate, top, poly);
          if (h.hit && (!hit || h.point.y <= lowest)) {
            lowest = h.point.y;
            hit = true;
          }
        }
        if (hit) {
          candidate.y = lowest - BodyHeight;
          actor->riseSpeed = -actor->riseSpeed;
        }
      } else {
        // Standing, running or falling: the highest floor along the axis carries the feet.
        const float depth = actor->mode == ActorMode::Jump ? AirProbeDepth : GroundProbeDepth;
        const Vec3 top = Lifted(candidate, BodyHeight);
        const Vec3 bottom{candidate.x, candidate.y - depth, candidate.z};
        bool hit = false;
        float highest = 0.0f;
        for (int i = 0; i < floorCount; ++i) {
          const PolyHit* poly = floors[i];
          const LineHit h = Probe(top, bottom, poly);
          if (h.hit && (!hit || h.point.y >= highest)) {
            highest = h.point.y;
            hit = true;
          }
        }
        if (hit) {
          candidate.y = highest;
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
    }
  }

  actor->pos = candidate;
  setModelPosition(actor->model, candidate);
  freeHitList(&list);
}
