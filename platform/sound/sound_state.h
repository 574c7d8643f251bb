// What the sound operations hold while the platform runs: the loaded sounds behind their
// handles, the mixer's voices and volume, and the output the device opened. A member of the
// platform's state (device/platform_state.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/handles.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_data.h"
#include "platform/sound/sound_output.h"

namespace mirage {

struct SoundSlot {
  std::shared_ptr<const Sound> sound;
};

// The script device's WAV file while it is written (wav_file_output.cpp).
struct SoundFileWriting {
  std::string path;  // as chosen at libInit
  FILE* file = nullptr;
  uint32_t dataBytes = 0;
};

struct SoundState {
  HandleTable<SoundSlot> sounds{HandleKind::Sound};
  Mixer mixer;
  const SoundOutput* output = nullptr;  // open between libInit and libEnd, when there is one
  bool started = false;
  // The outputs' own: SDL's audio device while it is open (0: none; an SDL_AudioDeviceID, kept
  // plain so that no other file sees SDL), and the sound file.
  uint32_t audioDevice = 0;
  SoundFileWriting file;
};

SoundState& soundState();

}  // namespace mirage
