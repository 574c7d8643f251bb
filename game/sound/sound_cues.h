// The game's sounds: a footstep at each foot contact of the run, a jump, a landing as loud as
// the fall was fast, and the yard's ambient loop. The cues only read the actors after each
// step, so the game's rules and its trace are the same with or without them.
#pragma once

#include <cstdint>

#include "game/actor/actor.h"
#include "game/control/wanderers.h"
#include "platform/platform.h"

// What the cues remember of one actor from the step before.
struct ActorSoundState {
  ActorMode mode;
  float riseSpeed;
  float animTime;
  bool known;  // false until the first step has been seen
};

struct SoundCues {
  int32_t footstep, jump, landing, ambient;  // sound handles, -1 when a file did not load
  int32_t ambientVoice;
  ActorSoundState player;
  ActorSoundState wanderers[WandererCount];
};

extern SoundCues gSoundCues;

// Where a sound at `where` is heard from the camera: its pan (-1 left .. 1 right of the view)
// and its volume (1 up to 2,000 from the eye, then falling with the distance).
struct SoundPlace {
  float volume;
  float pan;
};
SoundPlace SoundPlaceAt(Vec3 where);
// The volume of a landing after a fall at `speed` (world units per step, downward positive).
float LandingVolume(float speed);

// Loads the sounds and starts the ambient loop (after start-up).
void SoundCuesStart();
// After each step: plays the cues of every actor's step, then mixes the step's sound.
void SoundCuesStep();
// Before shutdown.
void SoundCuesEnd();
