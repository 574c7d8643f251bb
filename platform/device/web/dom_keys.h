// The browser's keys, named by the DOM's KeyboardEvent.code (the key's place on the keyboard,
// whatever the layout prints on it), as SDL scancodes, so the web device maps them to
// DirectInput scan codes through the same table as the desktop (scanCodeFromSdl).
#pragma once

#include <string_view>

#include "platform/device/input_map.h"

namespace mirage {

// SDL_SCANCODE_UNKNOWN for codes with no such key.
SDL_Scancode scancodeFromDomCode(std::string_view code);

}  // namespace mirage
