// The third-person camera orbiting the player.
#pragma once

#include <cstdint>

constexpr float CamTurnStep = 0.05f;
void CameraStep();
