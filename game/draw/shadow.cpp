// Blob shadow of one character: the stage polygons under its feet are drawn again, lifted off
// the ground, textured with the shadow image centred under the feet and faded with height.
// The player's ring is laid the same way.
#include <cmath>

#include "game/draw/frame.h"
#include "game/game.h"

namespace {
constexpr float ShadowDepth = 700;
constexpr float ShadowProbeRadius = 200.0f;
constexpr float ShadowTexSpan = 400;
constexpr float ShadowMaxAlpha = 128;
constexpr float ShadowLift = 0.5f;

// maxAlpha level with the feet, fading to nothing ShadowDepth above or below them.
uint8_t ShadowAlpha(float vertexY, float feetY, float maxAlpha) {
  const float dy = std::fabs(vertexY - feetY);
  if (dy >= ShadowDepth) return 0;
  return static_cast<uint8_t>((1.0f - dy / ShadowDepth) * maxAlpha);
}
}  // namespace

void DrawUnderFeet(const Actor* actor, int image, Color32 colour, float span) {
  const Vec3 p = actor->pos;
  setLighting(0);
  setDepthBuffer(1);
  setTexAddressing(TexAddressClamp, -1);

  PolyHitList list = collideCapsule(gGame.stageModel, -1, p, VecSub(p, Vec3{0, ShadowDepth, 0}),
                                    ShadowProbeRadius);
  TexVertex corner{};
  corner.diffuse = colour;
  corner.specular = packColor(0, 0, 0, 0);
  corner.auxU = 0;
  corner.auxV = 0;
  TexVertex triangle[3] = {corner, corner, corner};

  for (int i = 0; i < list.count; ++i) {
    const PolyHit& hit = list.polys[i];
    for (int k = 0; k < 3; ++k) {
      const Vec3 a = hit.vertex[k];
      triangle[k].position = VecAdd(a, VecScale(hit.normal, ShadowLift));
      triangle[k].diffuse.alpha = ShadowAlpha(a.y, p.y, colour.alpha);
      // The image lies flat, centred under the feet, u along +X and v along +Z.
      triangle[k].u = (a.x - p.x) / span + 0.5f;
      triangle[k].v = (a.z - p.z) / span + 0.5f;
    }
    drawTriangles3D(triangle, 1, image, 1);
  }
  freeHitList(&list);

  setLighting(1);
  setDepthBuffer(0);
}

void DrawActorShadow(const Actor* actor) {
  DrawUnderFeet(actor, gGame.shadowImage,
                packColor(255, 255, 255, static_cast<int>(ShadowMaxAlpha)), ShadowTexSpan);
}
