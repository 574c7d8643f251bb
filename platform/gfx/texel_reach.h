// Where a blended textured triangle can change the picture. Blended by its alpha, a pixel whose
// texture sample has alpha 0 leaves the target exactly as it was; a blob shadow's polygon is a
// whole floor tile, but only the few pixels around the blob, where the shadow image has alpha,
// can show it. Drawing only inside the rectangle of those pixels gives the same picture.
#pragma once

#include "platform/platform.h"

namespace mirage {

// The texels of an image whose alpha is above 0, as a box of texel columns and rows (rows
// counted from the image's top row, as texture coordinate v counts them).
struct AlphaBox {
  int width = 0, height = 0;  // the image's size
  int low[2] = {0, 0};        // first column, first row with alpha
  int high[2] = {-1, -1};     // last ones; high < low when no texel has alpha
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;  // GL's window pixels: y counted from the bottom
};

// The pixels of the target (W x H as drawn) inside which `count` triangles, seen through
// `toClip` (world to GL's clip space, row vectors), sampled bilinearly from level 0 with
// clamped addressing, can meet a texel with alpha; an empty rectangle when they cannot.
// False when that cannot be told (a corner that is not a finite number): then draw all of it.
bool texelReach(const TexVertex* vertices, int count, const AlphaBox& box, const Mat4& toClip,
                int targetWidth, int targetHeight, PixelRect* rect);

}  // namespace mirage
