// The stage's surface patterns. Strong, regular patterns make the camouflage's refraction
// visible: the characters bend the lines behind them.
#pragma once

#include <string>
#include <vector>

#include "tga_writer.h"

namespace assetgen {

struct StageTexture {
  std::string file;
  Picture picture;
};

std::vector<StageTexture> buildStageTextures();

}  // namespace assetgen
