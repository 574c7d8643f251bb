// The window device's sound: SDL's audio device, fed one game step at a time through SDL's own
// queue. The queue is kept short (about 50 ms): a step that would go beyond it is dropped, so
// when the game runs ahead (catching up after a slow frame) the sound never lags behind it and
// the queue never grows; when it falls behind, the device plays silence until the next step.
#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/sound/sound_output.h"
#include "platform/sound/sound_state.h"

namespace mirage {

namespace {

constexpr Uint32 kStepBytes = kStepFrames * 4;
constexpr Uint32 kMaxQueuedBytes = kMixRate / 20 * 4;  // 50 ms of 16-bit stereo

// The device open for this run, in the sound's state (0: none).
uint32_t& openDevice() {
  return soundState().audioDevice;
}

bool sdlAudioOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logLine("sound: no audio device (%s); the game runs silent", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = nullptr;  // queued
  SDL_AudioSpec have{};
  // SDL converts to whatever the device takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  openDevice() = device;
  if (device == 0) {
    logLine("sound: the audio device does not open (%s); the game runs silent", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  logLine("sound: %s audio, 48 kHz stereo, at most 50 ms queued", SDL_GetCurrentAudioDriver());
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void sdlAudioClose() {
  const SDL_AudioDeviceID device = openDevice();
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  openDevice() = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sdlAudioWrite(const int16_t* frames) {
  const SDL_AudioDeviceID device = openDevice();
  if (device == 0) return;
  if (SDL_GetQueuedAudioSize(device) + kStepBytes > kMaxQueuedBytes) return;
  SDL_QueueAudio(device, frames, kStepBytes);
}

}  // namespace

const SoundOutput& sdlSoundOutput() {
  static const SoundOutput output{"SDL audio", sdlAudioOpen, sdlAudioClose, sdlAudioWrite};
  return output;
}

}  // namespace mirage
