#include "shadow.h"

#include <cmath>

#include "geometry.h"

namespace assetgen {

Picture buildShadow() {
  Picture picture(kShadowSize, kShadowSize);
  const double half = kShadowSize / 2.0;
  for (int y = 0; y < kShadowSize; ++y) {
    for (int x = 0; x < kShadowSize; ++x) {
      // Distance of the texel centre from the image centre, 1 at the middle of an edge.
      double dx = (x + 0.5 - half) / half, dy = (y + 0.5 - half) / half;
      double r = std::sqrt(dx * dx + dy * dy);
      double a = 1 - smoothstep(0.15, 0.85, r);
      Rgba& p = picture.at(x, y);
      p = {0, 0, 0, static_cast<uint8_t>(std::lround(255 * a))};
    }
  }
  return picture;
}

}  // namespace assetgen
