// What the renderer asks of GL, counted as it asks (draws, triangles, texture binds, program
// switches, bytes sent), and the renderer's savings, each of which can be switched off so that
// a benchmark can set the frame as it was drawn before against the frame as drawn now, and a
// test can show that both draw the same picture.
#pragma once

#include <cstdint>

#include "platform/core/platform_options.h"

namespace mirage {

struct DrawCounts {
  uint64_t draws = 0;
  uint64_t triangles = 0;
  uint64_t textureBinds = 0;
  uint64_t programSwitches = 0;
  uint64_t bytesUploaded = 0;  // uniforms, vertex data and texture images
  uint64_t palettes = 0;       // bone palettes sent
  uint64_t nearestFirstDraws = 0;  // model draws whose opaque pieces went nearest first
  uint64_t piecesOutsideView = 0;  // pieces of those draws left out, lying wholly out of view
  uint64_t trianglesNarrowed = 0;  // drawTriangles3D calls drawn only where their texels have alpha
  uint64_t trianglesLeftOut = 0;   // and those whose triangles meet no such texel at all
  uint64_t glowingParts = 0;       // model parts drawn by the pixel shader of glowing materials
  uint64_t modelDrawsWithinArea = 0;  // model draws limited to the rectangle the caller uses
};

// Running totals of this run (a member of the platform's state: from libInit, or from first use
// outside a run); callers take differences.
DrawCounts& drawCounts();

// The savings in use (platformOptions().drawSavings); all on unless a benchmark or test
// changes them.
DrawSavings& drawSavings();

}  // namespace mirage
