// The web build has no SDL library; its device still maps keys through the desktop's table,
// which is indexed by SDL's scancodes (the USB usage numbers). Emscripten ships that one
// header of SDL's, with the same numbers.
#pragma once

#include <SDL/SDL_scancode.h>
