/*
 * Sums the playing voices into one step of stereo samples and owns the rules for who gets a slot.
 * A slot is free when its sound pointer is null, so starting, stopping and running out all come
 * down to setting or resetting that pointer. Outside callers hold handles that carry the slot and
 * its generation, which is how a reused slot is told from the voice that had it before.
 */
#include "platform/sound/mixer.h"

#include "platform/core/handles.h"

namespace mirage {

// The comparison is negated so that NaN, which fails every comparison, lands on 0.
float clampVolume(float volume) {
  if (!(volume > 0)) return 0;
  return volume < 1 ? volume : 1;
}

float clampPan(float pan) {
  if (!(pan > -1)) return pan == pan ? -1 : 0;
  return pan < 1 ? pan : 1;
}

int mixerStart(Mixer* mixer, std::shared_ptr<const Sound> sound, int32_t soundHandle,
               float volume, float pan, bool loop) {
  volume = clampVolume(volume);
  int slot = -1;
  for (int i = 0; i < kMaxVoices && slot < 0; ++i)
    if (!mixer->voices[i].sound) slot = i;
  if (slot < 0) {
    slot = 0;
    for (int i = 1; i < kMaxVoices; ++i) {
      const Voice& v = mixer->voices[i];
      const Voice& quietest = mixer->voices[slot];
      if (v.volume < quietest.volume ||
          (v.volume == quietest.volume && v.started < quietest.started))
        slot = i;
    }
    // A tie goes to the newcomer: with all slots at 0.5, a start at 0.5 replaces the oldest voice,
    // while one at 0.4 is refused.
    if (volume < mixer->voices[slot].volume) return -1;
  }
  Voice& v = mixer->voices[slot];
  v.sound = std::move(sound);
  v.soundHandle = soundHandle;
  v.position = 0;
  v.volume = volume;
  v.pan = clampPan(pan);
  v.loop = loop;
  v.started = ++mixer->starts;
  // Runs from 1 up to the largest value the bits hold, then back to 1, so 0 is never given out and
  // handles to the slot's previous voice stop matching.
  v.generation = v.generation % ((1 << kHandleGenerationBits) - 1) + 1;
  return slot;
}

int32_t voiceHandle(const Mixer& mixer, int slot) {
  if (slot < 0 || slot >= kMaxVoices || !mixer.voices[slot].sound) return -1;
  return (static_cast<int32_t>(HandleKind::Voice) << 24) |
         (mixer.voices[slot].generation << kHandleSlotBits) | slot;
}

Voice* voiceFromHandle(Mixer* mixer, int32_t handle) {
  if (handle <= 0 || ((handle >> 24) & 0x7F) != static_cast<int32_t>(HandleKind::Voice))
    return nullptr;
  const int slot = handle & (kHandleMaxSlots - 1);
  const int32_t generation = (handle >> kHandleSlotBits) & ((1 << kHandleGenerationBits) - 1);
  // The mask may let through more slots than there are voices, so this must come before the
  // indexing.
  if (slot >= kMaxVoices) return nullptr;
  Voice& v = mixer->voices[slot];
  return v.sound && v.generation == generation ? &v : nullptr;
}

void mixerStop(Voice* voice) {
  voice->sound.reset();
  voice->soundHandle = -1;
}

void mixerStopSound(Mixer* mixer, int32_t soundHandle) {
  for (Voice& v : mixer->voices)
    if (v.sound && v.soundHandle == soundHandle) mixerStop(&v);
}

void mixerStopAll(Mixer* mixer) {
  for (Voice& v : mixer->voices) mixerStop(&v);
}

namespace {

// Adds the voice's next kStepFrames frames to the sums, and moves it on (or ends it).
void addVoice(Voice* v, float sum[kStepFrames * 2]) {
  const Sound& s = *v->sound;
  const float left = v->pan > 0 ? v->volume * (1 - v->pan) : v->volume;
  const float right = v->pan < 0 ? v->volume * (1 + v->pan) : v->volume;
  const int last = s.channels - 1;  // 0 for mono: both sides read the one sample
  for (int i = 0; i < kStepFrames; ++i) {
    if (v->position >= s.frames) {
      if (!v->loop) {
        // This may free the sound that s refers to, so nothing may read s afterwards.
        mixerStop(v);
        return;
      }
      v->position = 0;
    }
    const float* frame = &s.samples[static_cast<size_t>(v->position * s.channels)];
    const float l = frame[0] * left;
    const float r = frame[last] * right;
    sum[2 * i] = sum[2 * i] + l;
    sum[2 * i + 1] = sum[2 * i + 1] + r;
    ++v->position;
  }
  // A sound that ends exactly with the step is over too.
  if (v->position >= s.frames && !v->loop) mixerStop(v);
}

int16_t toSample(float x) {
  if (x > 1) x = 1;
  if (x < -1) x = -1;
  // Full scale is symmetric: 1 gives 32767 and -1 gives -32767. For 0.5 the product 16383.5
  // becomes 16384.
  const float scaled = x * 32767.0f;
  // Halves away from zero: the same on every machine whatever the rounding mode.
  return static_cast<int16_t>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
}

}  // namespace

void mixerStep(Mixer* mixer, int16_t out[kStepFrames * 2]) {
  float sum[kStepFrames * 2] = {};
  for (Voice& v : mixer->voices)
    if (v.sound) addVoice(&v, sum);
  // Muting only zeroes the gain; the voices above have already moved on, so unmuting resumes where
  // they would have been.
  const float gain = mixer->muted ? 0.0f : mixer->master;
  for (int i = 0; i < kStepFrames * 2; ++i) {
    const float scaled = sum[i] * gain;
    out[i] = toSample(scaled);
  }
}

}  // namespace mirage
