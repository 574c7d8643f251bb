/*
 * Feeds the game a random pad mask, one frame per call.
 */
#include "support/random_play.h"

#include "game/game.h"

namespace testsupport {

void RandomPlay::step() {
  if (holdFor_-- <= 0) {
    // A draw of 0 holds the mask for one frame, 89 for 90.
    holdFor_ = static_cast<int>(input_() % 90);
    mask_ = input_() & (PadDown | PadLeft | PadRight | PadUp | PadJump);
    if (input_() % 6 == 0) mask_ |= PadCamera;
  }
  GameTakeInput(mask_, 0);
  GameStep();
}

}  // namespace testsupport
