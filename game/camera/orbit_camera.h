// The third-person camera orbiting the player, pulled in when the stage is in the way.
#pragma once


constexpr float CamTurnStep = 0.05f;  // radians per frame while turning
// pi/2 - 0.6 as a float (bits 0x3F78861C), spelled as a hexadecimal literal so the clamp lands
// on exactly this value.
constexpr float CamPitchLimit = 0x1.F10C38p-1f;
constexpr float CamTargetLift = 400.0f;  // target height above the player's feet
constexpr float CamDistance = 1600.0f;   // eye distance when nothing is in the way
constexpr float CamProbeRadius = 50.0f;  // radius of the capsule swept from target to eye
constexpr float CamSearchStop = 0.1f;    // the pull-in search ends at this interval length

void CameraStep();
