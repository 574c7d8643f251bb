#include "marker.h"

#include <cmath>

#include "geometry.h"

namespace assetgen {

Picture buildMarker() {
  Picture picture(kMarkerSize, kMarkerSize);
  const double half = kMarkerSize / 2.0;
  for (int y = 0; y < kMarkerSize; ++y) {
    for (int x = 0; x < kMarkerSize; ++x) {
      const double dx = (x + 0.5 - half) / half, dy = (y + 0.5 - half) / half;
      const double r = std::sqrt(dx * dx + dy * dy);
      // Full ink from 0.68 to 0.82 of the half-width, fading over 0.08 on either side.
      const double a = smoothstep(0.60, 0.68, r) * (1 - smoothstep(0.82, 0.90, r));
      picture.at(x, y) = {255, 255, 255, static_cast<uint8_t>(std::lround(255 * a))};
    }
  }
  return picture;
}

}  // namespace assetgen
