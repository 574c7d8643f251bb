// The rectangle of the target that drawModel draws into (setModelDrawArea), in GL's terms.
#pragma once

#include "platform/gfx/gl.h"
#include "platform/platform.h"

namespace mirage {

struct ModelArea {
  bool limited = false;  // only part of the target is used (and the saving is on)
  // glScissor's rectangle: the target's own pixels (at the drawing's scale), rows from the
  // bottom, rounded outwards.
  GLint scissor[4] = {0, 0, 0, 0};
  // Clip space of the target to clip space of a view that spans the rectangle alone, so that
  // a box outside the rectangle lies outside that view (identity unless limited).
  Mat4 toArea = MatIdentity();
};

ModelArea modelAreaInUse();

}  // namespace mirage
