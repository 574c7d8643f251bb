// The collision test stage: a walled 20,000 x 20,000 yard with a climb of ramps and platforms,
// a bridge, an overhang, steps, pillars and a tall beacon tower.
#pragma once

#include "mqo_writer.h"

namespace assetgen {

constexpr double kStageHalfSize = 10000;  // the outer walls' inner faces lie at +-10000
constexpr double kOuterWallHeight = 5000;

MqoDocument buildStage();

}  // namespace assetgen
