// Where each step's mixed sound goes: the device's audio output (SDL's on the desktop and on
// Windows, Web Audio in the page), and for the script device a WAV file when one was asked for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sound/sound_data.h"

namespace mirage {

struct SoundOutput {
  const char* name;
  // False (with its one Log.txt line) when there is no output: the game then runs silent.
  bool (*open)();
  void (*close)();
  // One step: kStepFrames frames of 16-bit stereo. Never waits; an output that is full drops it.
  void (*write)(const int16_t* frames);
};

const SoundOutput& sdlSoundOutput();
const SoundOutput& webSoundOutput();
const SoundOutput& wavFileOutput();

// The script device's sound file is platformOptions().soundFile: from the next libInit, every
// step is appended to it as WAV (48 kHz, 16-bit stereo) until libEnd; "" writes none (the
// replay's --audio).
// False when the last run's sound file could not be opened or written in full
// (lastRun().soundWritten).
bool scriptSoundWritten();

// libInit and libEnd: open the output of the device just opened, and close it. At the start
// the player's settings give the volume and the mute, unless setMasterVolume or setSoundMuted
// chose them before libInit.
void soundStart(bool scriptDevice);
void soundStop();
// The M key and the page's button; the player's settings keep the choice.
void soundToggleMute();
// The page's volume control: the volume of everything from now on, 0 to 100 (clamped), kept in
// the player's settings.
void soundKeepVolume(int percent);
// The volume of everything now, 0..1.
float soundMasterVolume();

}  // namespace mirage
