// Turns one frame's input into the player's move and jump, relative to last frame's camera.
#include "game/control/player.h"

#include "game/control/wanderers.h"
#include "game/game.h"

namespace {

constexpr float PlayerRunSpeed = 30.0f;

}  // namespace

void PlayerStep() {
  const Vec3 view = VecSub(gCamTarget, gCamEye);
  Vec3 forward{view.x, 0.0f, view.z};
  // The view is left-handed, so forward x up points to the camera's left.
  Vec3 side = VecCross(forward, Vec3{0.0f, 1.0f, 0.0f});
  forward = VecNormalize(forward);
  side = VecNormalize(side);

  Vec3 move{0.0f, 0.0f, 0.0f};
  int jump = 0;
  const bool shiftHeld = keyDown(KeyLeftShift) != 0;
  // While the camera-turn input is held the direction bits turn the camera instead.
  if (!shiftHeld && (gPadHeld & PadCamera) == 0) {
    if (gPadHeld & PadLeft) {
      move = VecAdd(move, side);
    } else if (gPadHeld & PadRight) {
      move = VecSub(move, side);
    }
    if (gPadHeld & PadUp) {
      move = VecAdd(move, forward);
    } else if (gPadHeld & PadDown) {
      move = VecSub(move, forward);
    }
    jump = (gPadPressed & PadJump) != 0 ? 1 : 0;
  }
  move = VecScale(move, PlayerRunSpeed);

  for (int i = 0; i < WandererCount; ++i) ActorSeparate(&gPlayer, move, &gWanderers[i].actor);
  ActorStep(&gPlayer, move, jump);
}
