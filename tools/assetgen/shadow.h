// The blob shadow laid under every character.
#pragma once

#include "tga_writer.h"

namespace assetgen {

constexpr int kShadowSize = 64;

// Black, with an alpha that falls smoothly from the centre to zero well inside the border,
// so the clamped edge texels the shadow pass stretches over large polygons are transparent.
Picture buildShadow();

}  // namespace assetgen
