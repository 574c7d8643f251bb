// The sound operations of platform.h: sound handles, the mixer's voices, and the output the
// device has.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/asset_folders.h"
#include "platform/core/handles.h"
#include "platform/core/log.h"
#include "platform/core/platform_options.h"
#include "platform/core/settings.h"
#include "platform/platform.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_output.h"

namespace mirage {

namespace {

struct SoundSlot {
  std::shared_ptr<const Sound> sound;
};

HandleTable<SoundSlot>& sounds() {
  static HandleTable<SoundSlot> table(HandleKind::Sound);
  return table;
}

Mixer gMixer;
const SoundOutput* gOutput = nullptr;  // open between libInit and libEnd, when there is one
bool gStarted = false;

#ifdef __EMSCRIPTEN__
EM_JS(void, tellPageMuted, (bool muted), {
  if (typeof Module.onMuteChanged === 'function') Module.onMuteChanged(!!muted);
});
// The page's volume control shows the volume the game starts with, 0 to 100.
EM_JS(void, tellPageVolume, (int percent), {
  if (typeof Module.onVolumeChanged === 'function') Module.onVolumeChanged(percent);
});
#else
void tellPageMuted(bool) {}
void tellPageVolume(int) {}
#endif

int volumePercent(float master) {
  return static_cast<int>(master * 100.0f + 0.5f);
}

}  // namespace

void soundStart(bool scriptDevice) {
  soundStop();
  gStarted = true;
  // Each start takes the volume and the mute the player left (else full and on), where the
  // command line chose neither before it (--volume and --mute: for that run only).
  PlatformOptions& options = platformOptions();
  if (options.volume) {
    gMixer.master = *options.volume;
  } else {
    const char* volume = settingValue("volume");
    gMixer.master = volume ? clampVolume(static_cast<float>(std::atoi(volume)) / 100.0f) : 1.0f;
  }
  if (options.muted) {
    gMixer.muted = *options.muted;
  } else {
    const char* mute = settingValue("mute");
    gMixer.muted = mute && std::strcmp(mute, "1") == 0;
  }
  options.volume.reset();
  options.muted.reset();
#ifdef __EMSCRIPTEN__
  const SoundOutput& device = webSoundOutput();
#else
  const SoundOutput& device = sdlSoundOutput();
#endif
  const SoundOutput& output = scriptDevice ? wavFileOutput() : device;
  if (output.open()) gOutput = &output;
  tellPageMuted(gMixer.muted);
  tellPageVolume(volumePercent(gMixer.master));
}

void soundStop() {
  if (gOutput) gOutput->close();
  gOutput = nullptr;
  mixerStopAll(&gMixer);
  sounds().clear();
  gStarted = false;
}

void soundToggleMute() {
  gMixer.muted = !gMixer.muted;
  logLine("sound %s", gMixer.muted ? "muted" : "on");
  tellPageMuted(gMixer.muted);
  // The player's choice holds at the next start too.
  settingStore("mute", gMixer.muted ? "1" : "0");
  settingsSave();
}

void soundKeepVolume(int percent) {
  percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  gMixer.master = static_cast<float>(percent) / 100.0f;
  settingStore("volume", std::to_string(percent));
  settingsSave();
}

float soundMasterVolume() {
  return gMixer.master;
}

}  // namespace mirage

using namespace mirage;

int loadSound(const char* file) {
  if (!file) return -1;
  std::string error, searched;
  std::shared_ptr<const Sound> sound = decodeSoundFile(findAsset(file, &searched), &error);
  if (!sound) {
    logFailure("%s: %s%s", file, error.c_str(), lookedIn(searched).c_str());
    return -1;
  }
  auto slot = std::make_unique<SoundSlot>();
  slot->sound = std::move(sound);
  const int handle = sounds().add(std::move(slot));
  if (handle < 0) logLine("%s: too many sounds open", file);
  return handle;
}

int deleteSound(int sound) {
  if (!sounds().get(sound)) return -1;
  mixerStopSound(&gMixer, sound);
  sounds().remove(sound);
  return 0;
}

int playSound(int sound, float volume, float pan, int loop) {
  const SoundSlot* slot = sounds().get(sound);
  if (!slot) return -1;
  const int voice = mixerStart(&gMixer, slot->sound, sound, volume, pan, loop != 0);
  return voiceHandle(gMixer, voice);
}

int stopVoice(int voice) {
  Voice* v = voiceFromHandle(&gMixer, voice);
  if (!v) return -1;
  mixerStop(v);
  return 0;
}

int setVoiceVolume(int voice, float volume) {
  Voice* v = voiceFromHandle(&gMixer, voice);
  if (!v) return -1;
  v->volume = clampVolume(volume);
  return 0;
}

int setVoicePan(int voice, float pan) {
  Voice* v = voiceFromHandle(&gMixer, voice);
  if (!v) return -1;
  v->pan = clampPan(pan);
  return 0;
}

int setMasterVolume(float volume) {
  gMixer.master = clampVolume(volume);
  if (!gStarted) platformOptions().volume = gMixer.master;
  return 0;
}

int setSoundMuted(int muted) {
  if (muted != 0 && muted != 1) return -1;
  if (!gStarted) platformOptions().muted = muted == 1;
  if (gMixer.muted != (muted == 1)) {
    gMixer.muted = muted == 1;
    tellPageMuted(gMixer.muted);
  }
  return 0;
}

int soundMuted() {
  return gMixer.muted ? 1 : 0;
}

int stepSound() {
  if (!gStarted) return -1;
  int16_t frames[kStepFrames * 2];
  mixerStep(&gMixer, frames);
  if (gOutput) gOutput->write(frames);
  return 0;
}
