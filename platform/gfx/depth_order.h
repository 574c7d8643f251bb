// The order in which a still model's opaque triangles are drawn, chosen per frame from the eye:
// nearer pieces first, so that the depth test rejects most of what lies behind them before it is
// shaded, while every sample of the target ends up showing exactly the surface it showed when
// the model was drawn part after part in its own order.
//
// Which surface shows can depend on the order only where two triangles can give a sample the
// same depth, that is where they touch or overlap (coplanar faces, a wall standing on a floor).
// Such pairs are found once, when the model is first drawn, and their pieces become
// "partners". Drawn with "less or equal", a piece wins those ties against partners drawn
// before it, which is right when they came before it in the model's own order. A piece drawn
// before partners that came after it loses the ties with "less" instead, and its triangles go
// backwards, so that within the piece too the one that came last in the model's order wins.
// The plan keeps, for every piece, the partners drawn before it all on one side of it in the
// model's order, so one of the two ways is always right; when it cannot, the model is drawn
// in its own order.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace mirage {

// One opaque triangle of the model, as the order sees it.
struct OrderTriangle {
  Vec3 corner[3];   // in the model's space: the mesh's frame at rest applied
  Vec3 stored[3];   // the mesh's own corners, compared bit for bit for shared corners
  int mesh = 0;
  int part = 0;          // the mesh's part (one material) it is drawn in
  int partRank = 0;      // where that part is drawn in the model's own order
  uint32_t position = 0;  // where the triangle is drawn within its part
  uint32_t triangle = 0;  // its number in the mesh
};

struct OrderPiece {
  int mesh = 0;
  int part = 0;
  std::vector<uint32_t> triangles;  // mesh triangle numbers, in the part's own order
  Vec3 low{0, 0, 0}, high{0, 0, 0};  // bounds in the model's space
  // The pieces that can give some sample the depth this one gives it, each with whether it
  // came after this one in the model's own order.
  std::vector<std::pair<int, bool>> partners;
};

struct DepthOrder {
  std::vector<OrderPiece> pieces;
};

// Splits the triangles into pieces (one part's triangles within one cell of a coarse grid
// across the model's ground plan) and finds their partners. `touching` is the distance within
// which two triangles count as touching: more than the depth buffer can tell apart anywhere
// in front of the far plane.
DepthOrder buildDepthOrder(const std::vector<OrderTriangle>& triangles, float touching);

struct PlannedDraw {
  int piece = 0;
  bool backwards = false;  // drawn with "less" and its triangles in reverse
};

// The planner's working lists, one entry per piece, filled afresh by every plan. The caller
// keeps them between plans so that planning allocates nothing once they have grown.
struct PlanningLists {
  std::vector<double> nearest;        // squared distance from the eye to the piece's bounds
  std::vector<uint8_t> lessOrEqual;   // drawn with "less or equal"
  std::vector<uint32_t> waiting;      // partners still to be drawn before it
  std::vector<uint32_t> stack;        // pieces to visit, then pieces free to go (a heap)
};

// Nearest first from `eye` (in the model's space). A piece reaching `farthest` from the eye
// or beyond may have samples at the far plane's depth, which "less" would lose against the
// cleared depth: it is drawn with "less or equal" only. False when no such order exists.
bool planDepthOrder(const DepthOrder& order, Vec3 eye, float farthest, PlanningLists* lists,
                    std::vector<PlannedDraw>* plan);

}  // namespace mirage
