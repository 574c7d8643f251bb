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
#include "platform/sound/sound_state.h"

namespace mirage {

namespace {

HandleTable<SoundSlot>& sounds() {
  return soundState().sounds;
}

Mixer& mixer() {
  return soundState().mixer;
}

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

// Adding a half rounds to the nearest percent where the cast alone would cut: 0.256 gives 26, not
// 25.
int volumePercent(float master) {
  return static_cast<int>(master * 100.0f + 0.5f);
}

}  // namespace

void soundStart(bool scriptDevice) {
  // Starting twice in a row closes the earlier output and drops its voices and sounds first.
  soundStop();
  soundState().started = true;
  // Each start takes the volume and the mute the player left (else full and on), where the
  // command line chose neither before it (--volume and --mute: for that run only).
  PlatformOptions& options = platformOptions();
  if (options.volume) {
    mixer().master = *options.volume;
  } else {
    const char* volume = settingValue("volume");
    // The setting is a whole percentage: "70" gives 0.7 and "250" is clamped to 1. Text that is
    // not a number reads as 0, which is silence.
    mixer().master = volume ? clampVolume(static_cast<float>(std::atoi(volume)) / 100.0f) : 1.0f;
  }
  if (options.muted) {
    mixer().muted = *options.muted;
  } else {
    const char* mute = settingValue("mute");
    mixer().muted = mute && std::strcmp(mute, "1") == 0;
  }
  // Used up here, so the next start goes back to the player's settings unless the caller chooses
  // again.
  options.volume.reset();
  options.muted.reset();
#ifdef __EMSCRIPTEN__
  const SoundOutput& device = webSoundOutput();
#else
  const SoundOutput& device = sdlSoundOutput();
#endif
  const SoundOutput& output = scriptDevice ? wavFileOutput() : device;
  // The pointer is set only after a successful open, so a null output means that nothing needs
  // writing or closing.
  if (output.open()) soundState().output = &output;
  tellPageMuted(mixer().muted);
  tellPageVolume(volumePercent(mixer().master));
}

// Harmless when nothing was started. The mixer is emptied but not replaced: slot generations carry
// on, so a voice handle from the previous run does not match the first voice of the next. Clearing
// the started flag makes later volume and mute calls count as choices for the next start.
void soundStop() {
  if (soundState().output) soundState().output->close();
  soundState().output = nullptr;
  mixerStopAll(&mixer());
  sounds().clear();
  soundState().started = false;
}

void soundToggleMute() {
  mixer().muted = !mixer().muted;
  logLine("sound %s", mixer().muted ? "muted" : "on");
  tellPageMuted(mixer().muted);
  // The player's choice holds at the next start too.
  settingStore("mute", mixer().muted ? "1" : "0");
  settingsSave();
}

// Clamped before both uses, so 150 plays at 1.0 and is stored as "100".
void soundKeepVolume(int percent) {
  percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  mixer().master = static_cast<float>(percent) / 100.0f;
  settingStore("volume", std::to_string(percent));
  settingsSave();
}

float soundMasterVolume() {
  return mixer().master;
}

}  // namespace mirage

using namespace mirage;

// Returns the new handle, or -1 after logging the reason. The file is decoded in full here, so
// playing it later only shares the samples.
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
  // Each voice holds its own reference to the samples, so removing the table entry alone would
  // leave them playing.
  mixerStopSound(&mixer(), sound);
  sounds().remove(sound);
  return 0;
}

int playSound(int sound, float volume, float pan, int loop) {
  const SoundSlot* slot = sounds().get(sound);
  if (!slot) return -1;
  const int voice = mixerStart(&mixer(), slot->sound, sound, volume, pan, loop != 0);
  // A refused start gives slot -1, which voiceHandle turns into -1 for the caller too.
  return voiceHandle(mixer(), voice);
}

// A handle goes stale once its voice has ended or lost its slot to a louder one, so -1 is an
// ordinary result here and in the two setters below.
int stopVoice(int voice) {
  Voice* v = voiceFromHandle(&mixer(), voice);
  if (!v) return -1;
  mixerStop(v);
  return 0;
}

int setVoiceVolume(int voice, float volume) {
  Voice* v = voiceFromHandle(&mixer(), voice);
  if (!v) return -1;
  v->volume = clampVolume(volume);
  return 0;
}

int setVoicePan(int voice, float pan) {
  Voice* v = voiceFromHandle(&mixer(), voice);
  if (!v) return -1;
  v->pan = clampPan(pan);
  return 0;
}

int setMasterVolume(float volume) {
  mixer().master = clampVolume(volume);
  // Before the start the choice must also go into the options, because soundStart sets the master
  // volume afresh and would overwrite it with the stored setting.
  if (!soundState().started) platformOptions().volume = mixer().master;
  return 0;
}

// Values other than 0 and 1 are refused and change nothing. Unlike soundToggleMute, this does not
// write the player's settings.
int setSoundMuted(int muted) {
  if (muted != 0 && muted != 1) return -1;
  if (!soundState().started) platformOptions().muted = muted == 1;
  // The page is told only of a real change; repeating the current state sends nothing.
  if (mixer().muted != (muted == 1)) {
    mixer().muted = muted == 1;
    tellPageMuted(mixer().muted);
  }
  return 0;
}

int soundMuted() {
  return mixer().muted ? 1 : 0;
}

int stepSound() {
  if (!soundState().started) return -1;
  int16_t frames[kStepFrames * 2];
  // Mixing happens even with no output open, so voices advance and end at the same steps in a
  // silent run as in an audible one.
  mixerStep(&mixer(), frames);
  if (soundState().output) soundState().output->write(frames);
  return 0;
}
