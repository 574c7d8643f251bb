// 16-bit PCM WAV files (RIFF/WAVE, plain PCM or its extensible form).
#pragma once

#include "platform/sound/sound_data.h"

namespace mirage {

// True when the bytes start as a WAV file does.
bool looksLikeWav(const uint8_t* data, size_t size);
// The samples of a WAV file, or false with the reason.
bool readWav(const uint8_t* data, size_t size, Pcm16* out, std::string* error);

}  // namespace mirage
