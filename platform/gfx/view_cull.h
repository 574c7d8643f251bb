// Whether a box of a model can show anything in the current view: one that lies wholly beyond
// one side of the view (left, right, below, above, nearer than the near plane or past the far
// one) covers no pixel, so its triangles need not be sent at all.
#pragma once

#include "platform/platform.h"

namespace mirage {

// `toClip` takes the box's space to GL's clip space (row vectors: the model's placement, then
// the view, then the projection). True only when every corner of the box lies outside the
// same side, with room to spare for the rounding of the vertex shader's own transform.
bool boxOutsideView(Vec3 low, Vec3 high, const Mat4& toClip);

}  // namespace mirage
