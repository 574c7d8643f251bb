#include "support/random_play.h"

#include "game/camera/orbit_camera.h"
#include "game/control/player.h"
#include "game/control/wanderers.h"
#include "game/game.h"

namespace testsupport {

void RandomPlay::step() {
  if (holdFor_-- <= 0) {
    holdFor_ = static_cast<int>(input_() % 90);
    mask_ = input_() & (PadDown | PadLeft | PadRight | PadUp | PadJump);
    if (input_() % 6 == 0) mask_ |= PadCamera;
  }
  const uint32_t previous = gPadHeld;
  gPadHeld = mask_;
  gPadPressed = gPadHeld & ~previous;
  WanderersStep();
  PlayerStep();
  CameraStep();
}

}  // namespace testsupport
