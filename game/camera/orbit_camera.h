// The third-person camera orbiting the player, pulled in when the stage is in the way.
#pragma once

void CameraStep();
