// What the game shows its player over the frame besides the game itself: the help card (and
// the player's marker). Drawing only: it reads the game's records and changes none of them.
#pragma once

// After the platform is open: the font, the help card shown.
void HudStart();
// After DrawFrame, before present.
void HudDraw();
