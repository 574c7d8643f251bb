// The 3D view: projection of the selected target, the camera, the aspect factor.
#include <cmath>

#include "platform/gfx/gfx_state.h"

namespace mirage {

namespace {
constexpr float kVerticalScale = 1.7320508f;  // cot(30 degrees): a 60 degree vertical field
constexpr float kTanHalfField = 0.57735026f;  // tan(30 degrees)
constexpr float kFarBeyondScreen = 20000.0f;  // the far plane lies this far past D
}  // namespace

float farPlaneForTarget(int height) {
  return static_cast<float>(height / 2) / kTanHalfField + kFarBeyondScreen;
}

Mat4 perspectiveForTarget(int width, int height, float aspect) {
  // D is the distance at which one unit covers one pixel of the target's height.
  const float d = static_cast<float>(height / 2) / kTanHalfField;
  const float nearZ = 0.1f * d;
  const float farZ = d + kFarBeyondScreen;
  const float ys = kVerticalScale;
  const float xs = ys * (static_cast<float>(height) / static_cast<float>(width)) * aspect;
  Mat4 m{};
  m.m[0][0] = xs;
  m.m[1][1] = ys;
  // Depth 0 at the near plane and 1 at the far plane once GL maps clip z -1..1 to 0..1.
  m.m[2][2] = (farZ + nearZ) / (farZ - nearZ);
  m.m[2][3] = 1.0f;
  m.m[3][2] = -2.0f * farZ * nearZ / (farZ - nearZ);
  return m;
}

Mat4 lookAtLeftHanded(Vec3 eye, Vec3 target) {
  Vec3 z = VecNormalize(VecSub(target, eye));
  Vec3 x = VecNormalize(VecCross(Vec3{0, 1, 0}, z));
  if (x.x == -1 && x.y == -1 && x.z == -1) {
    // Looking straight up or down: any horizontal right vector will do.
    x = Vec3{1, 0, 0};
  }
  const Vec3 y = VecCross(z, x);
  Mat4 m = MatIdentity();
  m.m[0][0] = x.x, m.m[0][1] = y.x, m.m[0][2] = z.x;
  m.m[1][0] = x.y, m.m[1][1] = y.y, m.m[1][2] = z.y;
  m.m[2][0] = x.z, m.m[2][1] = y.z, m.m[2][2] = z.z;
  m.m[3][0] = -VecDot(x, eye);
  m.m[3][1] = -VecDot(y, eye);
  m.m[3][2] = -VecDot(z, eye);
  return m;
}

void resetViewForTarget() {
  GfxState& g = gfx();
  g.aspect = 1.0f;
  g.modelAreaSet = false;
  g.projection = perspectiveForTarget(g.targetWidth, g.targetHeight, g.aspect);
  // Default camera: back along -Z at the distance where the target's pixels are world units.
  const float d = static_cast<float>(g.targetHeight / 2) / kTanHalfField;
  g.eye = Vec3{0, 0, -d};
  g.view = lookAtLeftHanded(g.eye, Vec3{0, 0, 0});
  glViewport(0, 0, g.targetPixelWidth, g.targetPixelHeight);
}

}  // namespace mirage

using mirage::gfx;

int setCamera(Vec3 eye, Vec3 target) {
  mirage::GfxState& g = gfx();
  if (!g.ready) return -1;
  g.eye = eye;
  g.view = mirage::lookAtLeftHanded(eye, target);
  return 0;
}

int setCameraAspect(float aspect) {
  mirage::GfxState& g = gfx();
  if (!g.ready || !(aspect > 0.0f) || !std::isfinite(aspect)) return -1;
  g.aspect = aspect;
  g.projection = mirage::perspectiveForTarget(g.targetWidth, g.targetHeight, aspect);
  return 0;
}
