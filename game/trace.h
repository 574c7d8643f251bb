// The per-frame trace of a game: the player, the four wanderers and the camera, read from the
// game's globals after each frame's present. The game's --trace and mirage-replay --trace
// write it the same way, so the same game gives the same file byte for byte.
#pragma once

#include <cstdio>

void TraceWriteHeader(FILE* out);
void TraceWriteLine(FILE* out, int frame);
