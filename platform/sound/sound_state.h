// What the sound operations hold while the platform runs: the loaded sounds behind their
// handles, the mixer's voices and volume, and the output the device opened. A member of the
// platform's state (device/platform_state.h).
#pragma once

#include <memory>

#include "platform/core/handles.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_data.h"
#include "platform/sound/sound_output.h"

namespace mirage {

struct SoundSlot {
  std::shared_ptr<const Sound> sound;
};

struct SoundState {
  HandleTable<SoundSlot> sounds{HandleKind::Sound};
  Mixer mixer;
  const SoundOutput* output = nullptr;  // open between libInit and libEnd, when there is one
  bool started = false;
};

SoundState& soundState();

}  // namespace mirage
