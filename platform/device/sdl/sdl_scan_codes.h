// SDL's keys (its scancodes, the USB usage numbers) as the DirectInput scan codes the game
// reads keys by.
#pragma once

#include <SDL2/SDL_scancode.h>

namespace mirage {

// DirectInput scan code of an SDL scancode, 0 for keys that have none.
int scanCodeFromSdl(SDL_Scancode scancode);

}  // namespace mirage
