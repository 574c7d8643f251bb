// Orbits the camera around a point above the player and pulls the eye in by bisection when
// the stage comes between them.
#include "game/camera/orbit_camera.h"

#include "game/game.h"

namespace {

constexpr float Pi = 3.14159274f;
constexpr float TwoPi = 6.28318548f;

// The eye's offset from the target at distance d: (-d, 0, 0) pitched about Z, then yawed.
Vec3 OrbitOffset(float d, const Mat4& rotZ, const Mat4& rotY) {
  return VecTransform(VecTransform(Vec3{-d, 0.0f, 0.0f}, rotZ), rotY);
}

// Whether the stage lies within the probe radius of the segment from the target to the eye.
bool Blocked(Vec3 target, Vec3 eye) {
  PolyHitList list = collideCapsule(gStageModel, -1, target, eye, CamProbeRadius);
  const int32_t count = list.count;
  freeHitList(&list);
  return count > 0;
}

void Turn(uint32_t bits) {
  if (bits & PadLeft) {
    gCamYaw -= CamTurnStep;
    if (gCamYaw < -Pi) gCamYaw += TwoPi;
  }
  if (bits & PadRight) {
    gCamYaw += CamTurnStep;
    if (gCamYaw > Pi) gCamYaw -= TwoPi;
  }
  if (bits & PadUp) {
    gCamPitch -= CamTurnStep;
    if (gCamPitch < -CamPitchLimit) gCamPitch = -CamPitchLimit;
  }
  if (bits & PadDown) {
    gCamPitch += CamTurnStep;
    if (gCamPitch > CamPitchLimit) gCamPitch = CamPitchLimit;
  }
}

}  // namespace

void CameraStep() {
  const bool shiftHeld = keyDown(KeyLeftShift) != 0;
  // The right stick and the mouse turn the camera while the player runs; the direction inputs
  // do so only with the camera-turn input held. Either way one step per bit, clamped, wrapped.
  uint32_t turn = gCamTurnHeld;
  if (shiftHeld || (gPadHeld & PadCamera) != 0) turn |= gPadHeld;
  Turn(turn);

  gCamTarget = Vec3{gPlayer.pos.x, gPlayer.pos.y + CamTargetLift, gPlayer.pos.z};
  const Mat4 rotZ = MatRotationZ(gCamPitch);
  const Mat4 rotY = MatRotationY(gCamYaw);
  gCamEye = VecAdd(gCamTarget, OrbitOffset(CamDistance, rotZ, rotY));
  if (!Blocked(gCamTarget, gCamEye)) return;

  // The touch test grows with the distance, so bisect for the longest clear one. The last
  // candidate is used whether or not it touched.
  float clear = 0.0f;
  float blocked = CamDistance;
  Vec3 candidate;
  do {
    const float mid = clear + (blocked - clear) * 0.5f;
    candidate = VecAdd(gCamTarget, OrbitOffset(mid, rotZ, rotY));
    if (Blocked(gCamTarget, candidate)) {
      blocked = mid;
    } else {
      clear = mid;
    }
  } while (blocked - clear > CamSearchStop);
  gCamEye = candidate;
}
