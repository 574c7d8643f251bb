// The collision test stage: a walled octagonal yard under a sky, with a climb of ramps and
// platforms, a bridge, an overhang, steps, pillars and a tall beacon tower.
#pragma once

#include "mqo_writer.h"

namespace assetgen {

constexpr double kYardInradius = 8400;  // the outer walls' inner faces lie this far from the middle
constexpr double kOuterWallHeight = 6500;
constexpr double kSkyRimHeight = 7500;    // the sky's band above the walls ends here
constexpr double kSkyApexHeight = 11000;  // the sky's tent rises to this above the middle

MqoDocument buildStage();

}  // namespace assetgen
