#include "platform/gfx/view_cull.h"

#include <cmath>

namespace mirage {

bool boxOutsideView(Vec3 low, Vec3 high, const Mat4& toClip) {
  // A side of the view is where a clip-space plane x + w, w - x, y + w, w - y, z + w or w - z
  // goes negative. Each is linear in the point, so a box lies wholly beyond one exactly when
  // its eight corners all do; the triangles inside it then lie beyond it too, and the
  // rasteriser would clip them away. A corner counts as beyond only by more than 1e-5 of its
  // coordinates' size: the vertex shader multiplies the matrices in another order, and their
  // float roundings differ by a few parts in 10^7. (Sideways that is far less than the half
  // pixel by which a pixel's centre lies inside the view.)
  float side[6][8];
  float size[8];
  for (int c = 0; c < 8; ++c) {
    const Vec3 p{c & 1 ? high.x : low.x, c & 2 ? high.y : low.y, c & 4 ? high.z : low.z};
    float clip[4];
    for (int k = 0; k < 4; ++k)
      clip[k] = p.x * toClip.m[0][k] + p.y * toClip.m[1][k] + p.z * toClip.m[2][k] + toClip.m[3][k];
    const float x = clip[0], y = clip[1], z = clip[2], w = clip[3];
    side[0][c] = w + x;
    side[1][c] = w - x;
    side[2][c] = w + y;
    side[3][c] = w - y;
    side[4][c] = w + z;
    side[5][c] = w - z;
    size[c] = std::fabs(x) + std::fabs(y) + std::fabs(z) + std::fabs(w) + 1.0f;
  }
  for (int s = 0; s < 6; ++s) {
    bool allBeyond = true;
    for (int c = 0; c < 8 && allBeyond; ++c) allBeyond = side[s][c] < -1e-5f * size[c];
    if (allBeyond) return true;
  }
  return false;
}

}  // namespace mirage
