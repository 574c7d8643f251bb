// Turns one frame's input into the player's move and jump, relative to last frame's camera.
#include "game/control/player.h"

#include "game/control/wanderers.h"
#include "game/game.h"

void PlayerStep() {
  const Vec3 view = VecSub(gGame.camTarget, gGame.camEye);
  Vec3 forward{view.x, 0.0f, view.z};
  // The view is left-handed, so forward x up points to the camera's left.
  Vec3 side = VecCross(forward, Vec3{0.0f, 1.0f, 0.0f});
  forward = VecNormalize(forward);
  side = VecNormalize(side);

  Vec3 move{0.0f, 0.0f, 0.0f};
  int jump = 0;
  const bool shiftHeld = keyDown(KeyLeftShift) != 0;
  // While the camera-turn input is held the direction bits turn the camera instead.
  if (!shiftHeld && (gGame.padHeld & PadCamera) == 0) {
    if (gGame.padHeld & PadLeft) {
      move = VecAdd(move, side);
    } else if (gGame.padHeld & PadRight) {
      move = VecSub(move, side);
    }
    if (gGame.padHeld & PadUp) {
      move = VecAdd(move, forward);
    } else if (gGame.padHeld & PadDown) {
      move = VecSub(move, forward);
    }
    jump = (gGame.padPressed & PadJump) != 0 ? 1 : 0;
  }
  move = VecScale(move, PlayerRunSpeed);

  for (const Wanderer& w : gGame.wanderers) ActorSeparate(&gGame.player, move, &w.actor);
  ActorStep(&gGame.player, move, jump);
}
