// Turning one frame's input into the player's move and jump.
#pragma once

void PlayerStep();
