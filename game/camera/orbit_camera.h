// The third-person camera orbiting the player, pulled in when the stage is in the way.
#pragma once

#include <bit>
#include <cstdint>

constexpr float CamTurnStep = 0.05f;  // radians per frame while turning
// pi/2 - 0.6 as a float, spelled by its bits so the clamp lands on exactly this value.
constexpr float CamPitchLimit = std::bit_cast<float>(uint32_t{0x3F78861C});
constexpr float CamTargetLift = 400.0f;  // target height above the player's feet
constexpr float CamDistance = 1600.0f;   // eye distance when nothing is in the way
constexpr float CamProbeRadius = 50.0f;  // radius of the capsule swept from target to eye
constexpr float CamSearchStop = 0.1f;    // the pull-in search ends at this interval length

void CameraStep();
