// Placeholders for the control and camera steps until they are built; each does nothing.
#include "game/camera/orbit_camera.h"
#include "game/control/player.h"
#include "game/control/wanderers.h"

Wanderer gWanderers[WandererCount];
const Vec3 WandererStarts[WandererCount] = {
    {-3000, 0, 2300}, {-2500, 7300, -2500}, {-2600, 0, -3100}, {2800, 0, 200}};

void WanderersInit() {
  for (int i = 0; i < WandererCount; ++i) ActorInit(&gWanderers[i].actor, WandererStarts[i]);
}
void WanderersStep() {}
void PlayerStep() {}
void CameraStep() {}
