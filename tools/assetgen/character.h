// The player's and the wanderers' model: a skinned humanoid with its five animations.
#pragma once

#include "x_writer.h"

namespace assetgen {

// Frame numbers of the skeleton (depth-first pre-order, as the loader numbers them).
enum CharacterFrame {
  kRoot = 0,
  kBody = 1,  // holds the skinned mesh
  kHips = 2,  // carries the animations' travel along the model's Z
  kSpine,
  kChest,
  kNeck,
  kHead,
  kUpperArmL,
  kLowerArmL,
  kHandL,
  kUpperArmR,
  kLowerArmR,
  kHandR,
  kUpperLegL,
  kLowerLegL,
  kFootL,
  kUpperLegR,
  kLowerLegR,
  kFootR,
  kFrameCount
};

// Key times count 250 units per 60 Hz frame.
constexpr int kTicksPerFrame = 250;
constexpr int kRunCycleFrames = 40;
constexpr double kRunSpeed = 30.0;  // world units per frame, the game's running speed

XModel buildCharacter();

}  // namespace assetgen
