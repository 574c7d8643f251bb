// Ogg Vorbis files, decoded by stb_vorbis.
#pragma once

#include "platform/sound/sound_data.h"

namespace mirage {

bool looksLikeOgg(const uint8_t* data, size_t size);
// The samples of an Ogg Vorbis file, or false with the reason.
bool readVorbis(const uint8_t* data, size_t size, Pcm16* out, std::string* error);

}  // namespace mirage
