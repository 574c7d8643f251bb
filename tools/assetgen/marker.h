// The ring laid under the player's feet, so that the player stands out from the wanderers.
#pragma once

#include "tga_writer.h"

namespace assetgen {

constexpr int kMarkerSize = 64;

// White, with the ink in alpha: a ring at about three quarters of the half-width, soft at
// both edges, clear inside and out to the border (the clamped edge texels stretch over large
// polygons, as the shadow's do).
Picture buildMarker();

}  // namespace assetgen
