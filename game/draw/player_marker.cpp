// The player's ring under its feet and the player fading out when the eye comes into its body:
// what tells the player apart and keeps the view clear. Drawing only.
#include <cmath>

#include "game/draw/frame.h"
#include "game/game.h"

void DrawPlayerMarker() {
  DrawUnderFeet(&gGame.player, gGame.markerImage,
                packColor(MarkerRed, MarkerGreen, MarkerBlue, 255), MarkerSpan);
}

float PlayerOpacity(Vec3 eye, const Actor* player) {
  // Distance from the eye to the body's axis, a vertical segment from the feet up 700.
  const Vec3 feet = player->pos;
  float y = eye.y;
  if (y < feet.y) y = feet.y;
  if (y > feet.y + 700.0f) y = feet.y + 700.0f;
  const float dx = eye.x - feet.x, dy = eye.y - y, dz = eye.z - feet.z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(distance > PlayerFadeNear)) return 0;
  if (distance >= PlayerFadeFar) return 1;
  const float t = (distance - PlayerFadeNear) / (PlayerFadeFar - PlayerFadeNear);
  return t * t * (3 - 2 * t);
}
