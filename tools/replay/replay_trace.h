// The per-frame trace of mirage-replay: the player, the four wanderers and the camera, read
// from the game's globals after each frame's present.
#pragma once

#include <cstdio>

namespace replay {

void writeTraceHeader(FILE* out);
void writeTraceLine(FILE* out, int frame);

}  // namespace replay
