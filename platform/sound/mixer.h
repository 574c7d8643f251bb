// The mixer: 32 voices summed into one game step of 16-bit stereo at a time. Plain float
// arithmetic in a fixed order (voices by slot, no contraction), so the same voices give the
// same samples on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/sound/sound_data.h"

namespace mirage {

struct Voice {
  std::shared_ptr<const Sound> sound;  // null: the slot is free
  int32_t soundHandle = -1;            // whose voices deleteSound stops
  int64_t position = 0;                // next frame to play
  float volume = 0;
  float pan = 0;
  bool loop = false;
  uint32_t started = 0;    // order of starting, to drop the oldest of equally quiet voices
  int32_t generation = 0;  // of the slot, for the voice's handle
};

struct Mixer {
  std::array<Voice, kMaxVoices> voices;
  uint32_t starts = 0;
  float master = 1;
  bool muted = false;
};

// Volumes are clamped to 0..1 and pans to -1..1; NaN counts as 0.
float clampVolume(float volume);
float clampPan(float pan);

// Starts the sound on a free slot, or on the quietest voice's (the oldest of equally quiet
// ones) when the new one is at least as loud. The slot, or -1 when it is not played.
int mixerStart(Mixer* mixer, std::shared_ptr<const Sound> sound, int32_t soundHandle,
               float volume, float pan, bool loop);
// The voice's handle from its slot, and back (-1 / null for a free slot or a stale handle).
int32_t voiceHandle(const Mixer& mixer, int slot);
Voice* voiceFromHandle(Mixer* mixer, int32_t handle);
void mixerStop(Voice* voice);
void mixerStopSound(Mixer* mixer, int32_t soundHandle);
void mixerStopAll(Mixer* mixer);

// The next step: kStepFrames frames, left and right interleaved. A voice plays
// volume * (1 - pan) on the left for a pan to the right, volume * (1 + pan) on the right for
// one to the left, each full on its own side; a mono sound goes to both sides, a stereo one
// side by side. The sum is scaled by the master volume (0 when muted), clamped and rounded.
void mixerStep(Mixer* mixer, int16_t out[kStepFrames * 2]);

}  // namespace mirage
