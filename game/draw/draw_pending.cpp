// Placeholders for frame drawing until the renderer is built; each does nothing.
#include "game/draw/frame.h"

void DrawFrame() {}
void DrawActorShadow(const Actor*) {}
