// Orbits the camera around a point above the player and pulls the eye in by bisection when
// the stage comes between them.
#include "game/camera/orbit_camera.h"

#include "game/game.h"

namespace {

// The eye's offset from the target at distance d: (-d, 0, 0) pitched about Z, then yawed.
Vec3 OrbitOffset(float d, const Mat4& rotZ, const Mat4& rotY) {
  return VecTransform(VecTransform(Vec3{-d, 0.0f, 0.0f}, rotZ), rotY);
}

// Whether the stage lies within the probe radius of the segment from the target to the eye.
bool Blocked(Vec3 target, Vec3 eye) {
  PolyHitList list = collideCapsule(gGame.stageModel, -1, target, eye, CamProbeRadius);
  const int32_t count = list.count;
  freeHitList(&list);
  return count > 0;
}

void Turn(uint32_t bits) {
  if (bits & PadLeft) {
    gGame.camYaw -= CamTurnStep;
    if (gGame.camYaw < -Pi) gGame.camYaw += TwoPi;
  }
  if (bits & PadRight) {
    gGame.camYaw += CamTurnStep;
    if (gGame.camYaw > Pi) gGame.camYaw -= TwoPi;
  }
  if (bits & PadUp) {
    gGame.camPitch -= CamTurnStep;
    if (gGame.camPitch < -CamPitchLimit) gGame.camPitch = -CamPitchLimit;
  }
  if (bits & PadDown) {
    gGame.camPitch += CamTurnStep;
    if (gGame.camPitch > CamPitchLimit) gGame.camPitch = CamPitchLimit;
  }
}

}  // namespace

void CameraStep() {
  const bool shiftHeld = keyDown(KeyLeftShift) != 0;
  // The right stick and the mouse turn the camera while the player runs; the direction inputs
  // do so only with the camera-turn input held. Either way one step per bit, clamped, wrapped.
  uint32_t turn = gGame.camTurnHeld;
  if (shiftHeld || (gGame.padHeld & PadCamera) != 0) turn |= gGame.padHeld;
  Turn(turn);

  gGame.camTarget =
      Vec3{gGame.player.pos.x, gGame.player.pos.y + CamTargetLift, gGame.player.pos.z};
  const Mat4 rotZ = MatRotationZ(gGame.camPitch);
  const Mat4 rotY = MatRotationY(gGame.camYaw);
  gGame.camEye = VecAdd(gGame.camTarget, OrbitOffset(CamDistance, rotZ, rotY));
  if (!Blocked(gGame.camTarget, gGame.camEye)) return;

  // The touch test grows with the distance, so bisect for the longest clear one. The last
  // candidate is used whether or not it touched.
  float clear = 0.0f;
  float blocked = CamDistance;
  Vec3 candidate;
  do {
    const float mid = clear + (blocked - clear) * 0.5f;
    candidate = VecAdd(gGame.camTarget, OrbitOffset(mid, rotZ, rotY));
    if (Blocked(gGame.camTarget, candidate)) {
      blocked = mid;
    } else {
      clear = mid;
    }
  } while (blocked - clear > CamSearchStop);
  gGame.camEye = candidate;
}
