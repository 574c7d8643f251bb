// modelViewArea: the rectangle of the selected target a model covers at its pose, from its
// vertices placed as the platform's vertex shader places them; setModelDrawArea: the
// rectangle of the target the caller will use of what drawModel draws next.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/draw_stats.h"
#include "platform/gfx/gfx_state.h"
#include "platform/gfx/model_area.h"
#include "platform/model/model_data.h"

namespace mirage {

namespace {

// A vertex nearer the eye's plane than this is not projected: the view's near plane lies
// 41.6 units or more in front of the eye, so what lies nearer is clipped, and the box of the
// rest would not be the box of the clipped triangles.
constexpr float kNearestProjected = 1.0f;

struct PixelBox {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
};

// The vertex (row vector, w 1) times the matrix, all four components.
void transform4(const Vec3& p, const Mat4& m, float out[4]) {
  for (int k = 0; k < 4; ++k) out[k] = p.x * m.m[0][k] + p.y * m.m[1][k] + p.z * m.m[2][k] + m.m[3][k];
}

// Widens the box by the point's place on the target, in target pixels from the top left.
// False when it cannot be projected.
bool addPoint(const float world[4], const Mat4& toClip, float width, float height, PixelBox* box) {
  float clip[4];
  for (int k = 0; k < 4; ++k)
    clip[k] = world[0] * toClip.m[0][k] + world[1] * toClip.m[1][k] + world[2] * toClip.m[2][k] +
              world[3] * toClip.m[3][k];
  if (!(clip[3] >= kNearestProjected) || !std::isfinite(clip[0]) || !std::isfinite(clip[1]) ||
      !std::isfinite(clip[3]))
    return false;
  const float x = (clip[0] / clip[3] + 1.0f) * 0.5f * width;
  const float y = (1.0f - clip[1] / clip[3]) * 0.5f * height;
  box->left = std::min(box->left, x);
  box->right = std::max(box->right, x);
  box->top = std::min(box->top, y);
  box->bottom = std::max(box->bottom, y);
  return true;
}

// The box of every vertex of the model as drawn; false when some vertex cannot be placed or
// projected (a negative weight, a bone it does not have, a point at or behind the eye).
bool modelPixelBox(const ModelInstance& instance, const Mat4& toClip, float width, float height,
                   PixelBox* box) {
  const ModelData& data = *instance.data;
  // The renderer's kept lists: filled afresh here as a draw fills them.
  std::vector<Mat4>& worlds = gfx().kept.frameWorlds;
  std::vector<Mat4>& palette = gfx().kept.palette;
  modelFrameWorlds(instance, worlds);
  const Mat4 placement = modelPlacement(instance);
  for (const Mesh& mesh : data.meshes) {
    const bool frameKnown = mesh.frame >= 0 && static_cast<size_t>(mesh.frame) < worlds.size();
    const Mat4 meshWorld = frameKnown ? worlds[mesh.frame] : placement;
    if (!mesh.skinned()) {
      for (const Vertex& v : mesh.vertices) {
        float world[4];
        transform4(v.position, meshWorld, world);
        if (!addPoint(world, toClip, width, height, box)) return false;
      }
      continue;
    }
    // The bone matrices as drawModel sends them: a bone without a frame follows the mesh.
    palette.clear();
    for (const Bone& bone : mesh.bones) {
      const bool boneKnown = bone.frame >= 0 && static_cast<size_t>(bone.frame) < worlds.size();
      palette.push_back(boneKnown ? MatMultiply(bone.offset, worlds[bone.frame]) : meshWorld);
    }
    for (const Vertex& v : mesh.vertices) {
      // The weighted sum of the vertex placed by each bone: the skinning matrix's sum applied
      // to it, in another order of rounding.
      float world[4] = {0, 0, 0, 0};
      for (int i = 0; i < kMaxBoneInfluences; ++i) {
        if (v.weight[i] == 0.0f) continue;
        if (!(v.weight[i] > 0.0f) || v.bone[i] >= palette.size()) return false;
        float placed[4];
        transform4(v.position, palette[v.bone[i]], placed);
        for (int k = 0; k < 4; ++k) world[k] += v.weight[i] * placed[k];
      }
      if (!addPoint(world, toClip, width, height, box)) return false;
    }
  }
  return true;
}

}  // namespace

ModelArea modelAreaInUse() {
  const GfxState& g = gfx();
  ModelArea area;
  if (!g.modelAreaSet || !drawSavings().modelsWithinArea) return area;
  const int w = g.targetWidth, h = g.targetHeight;
  const int left = std::clamp(g.modelArea.left, 0, w), right = std::clamp(g.modelArea.right, left, w);
  const int top = std::clamp(g.modelArea.top, 0, h), bottom = std::clamp(g.modelArea.bottom, top, h);
  if (left == 0 && top == 0 && right == w && bottom == h) return area;
  area.limited = true;
  // Outwards to whole pixels of the target as drawn.
  const int pw = g.targetPixelWidth, ph = g.targetPixelHeight;
  const int x0 = left * pw / w, x1 = (right * pw + w - 1) / w;
  const int y0 = (h - bottom) * ph / h, y1 = ((h - top) * ph + h - 1) / h;
  area.scissor[0] = x0;
  area.scissor[1] = y0;
  area.scissor[2] = x1 - x0;
  area.scissor[3] = y1 - y0;
  if (right == left || bottom == top) return area;  // nothing is drawn; nothing more to leave out
  // The rectangle in normalised device coordinates, stretched over -1..1: x' = a x + b w.
  const float nx0 = 2.0f * static_cast<float>(left) / static_cast<float>(w) - 1.0f;
  const float nx1 = 2.0f * static_cast<float>(right) / static_cast<float>(w) - 1.0f;
  const float ny0 = 1.0f - 2.0f * static_cast<float>(bottom) / static_cast<float>(h);
  const float ny1 = 1.0f - 2.0f * static_cast<float>(top) / static_cast<float>(h);
  area.toArea.m[0][0] = 2.0f / (nx1 - nx0);
  area.toArea.m[3][0] = -(nx1 + nx0) / (nx1 - nx0);
  area.toArea.m[1][1] = 2.0f / (ny1 - ny0);
  area.toArea.m[3][1] = -(ny1 + ny0) / (ny1 - ny0);
  return area;
}

}  // namespace mirage

int modelViewArea(int model, TargetRect* area) {
  using namespace mirage;
  const GfxState& g = gfx();
  const ModelInstance* instance = modelFromHandle(model);
  if (!g.ready || !instance || !instance->data || !area) return -1;
  const TargetRect whole{0, 0, g.targetWidth, g.targetHeight};
  PixelBox box;
  const Mat4 toClip = MatMultiply(g.view, g.projection);
  if (!modelPixelBox(*instance, toClip, static_cast<float>(g.targetWidth),
                     static_cast<float>(g.targetHeight), &box)) {
    *area = whole;
    return 1;
  }
  if (box.left > box.right) {  // no vertices
    *area = TargetRect{0, 0, 0, 0};
    return 0;
  }
  // A pixel is covered when its centre is: within the box, give or take the rounding of the
  // vertex shader's other order of multiplying, far below a pixel; one pixel more each way.
  auto clampTo = [](float value, int limit) {
    return static_cast<int32_t>(std::clamp(value, 0.0f, static_cast<float>(limit)));
  };
  area->left = clampTo(std::floor(box.left) - 1.0f, g.targetWidth);
  area->top = clampTo(std::floor(box.top) - 1.0f, g.targetHeight);
  area->right = clampTo(std::ceil(box.right) + 1.0f, g.targetWidth);
  area->bottom = clampTo(std::ceil(box.bottom) + 1.0f, g.targetHeight);
  return 0;
}

int setModelDrawArea(const TargetRect* area) {
  mirage::GfxState& g = mirage::gfx();
  if (!g.ready) return -1;
  g.modelAreaSet = area != nullptr;
  if (area) g.modelArea = *area;
  return 0;
}
