/*
 * Turns a model instance's meshes into world-space triangles. The frame matrices and the placement
 * are computed once. Each selected mesh then has its vertices placed, through blendSkinned or a
 * single matrix, before its index triples become triangles. Results go after whatever the caller's
 * list already holds.
 */
#include "platform/collision/collision_setup.h"

namespace mirage {

namespace {

Vec3 blendSkinned(const Vertex& v, const Mesh& mesh, const std::vector<Mat4>& worlds,
                  const Mat4& meshWorld) {
  Vec3 sum{0, 0, 0};
  float total = 0;
  for (int k = 0; k < kMaxBoneInfluences; ++k) {
    const float w = v.weight[k];
    // Written as a negated test so that a NaN weight is skipped along with zero and negative ones.
    if (!(w > 0) || v.bone[k] >= mesh.bones.size()) continue;
    const Bone& bone = mesh.bones[v.bone[k]];
    Vec3 p;
    if (bone.frame >= 0 && size_t(bone.frame) < worlds.size()) {
      p = VecTransform(VecTransform(v.position, bone.offset), worlds[size_t(bone.frame)]);
    } else {
      p = VecTransform(v.position, meshWorld);
    }
    sum = VecAdd(sum, VecScale(p, w));
    total += w;
  }
  // A vertex that no bone moves stays with the mesh's frame.
  if (!(total > 0)) return VecTransform(v.position, meshWorld);
  // Dividing by the weight actually used makes up for skipped influences: with 0.5 and 0.25 left,
  // the sum is divided by 0.75.
  return VecScale(sum, 1.0f / total);
}

}  // namespace

bool gatherCollisionTriangles(const ModelInstance& instance, int frame,
                              std::vector<CollisionTriangle>& out) {
  if (!instance.data) return false;
  const ModelData& model = *instance.data;
  // With 3 frames, -1 to 2 pass. Failing here leaves the output untouched.
  if (frame < -1 || (frame >= 0 && size_t(frame) >= model.frames.size())) return false;

  std::vector<Mat4> worlds;
  modelFrameWorlds(instance, worlds);
  const Mat4 placement = modelPlacement(instance);

  std::vector<Vec3> placed;
  for (size_t m = 0; m < model.meshes.size(); ++m) {
    const Mesh& mesh = model.meshes[m];
    if (frame >= 0 && mesh.frame != frame) continue;
    const bool hasFrame = mesh.frame >= 0 && size_t(mesh.frame) < worlds.size();
    const Mat4 meshWorld = hasFrame ? worlds[size_t(mesh.frame)] : placement;

    // Step 1: every vertex in world coordinates.
    placed.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      placed[i] = mesh.skinned() ? blendSkinned(mesh.vertices[i], mesh, worlds, meshWorld)
                                 : VecTransform(mesh.vertices[i].position, meshWorld);
    }

    // Step 2: one polygon per face, in face order.
    for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
      CollisionTriangle t;
      t.frameNo = mesh.frame;
      // Index among all the model's meshes, so it stays the same when a frame filter skips some.
      t.meshNo = int32_t(m);
      bool ok = true;
      for (int k = 0; k < 3; ++k) {
        const uint32_t index = mesh.indices[f + size_t(k)];
        // One bad index drops the whole triangle, so the output can hold fewer triangles than the
        // mesh has faces.
        if (index >= placed.size()) {
          ok = false;
          break;
        }
        t.vertex[k] = placed[index];
      }
      if (ok) out.push_back(t);
    }
  }
  return true;
}

}  // namespace mirage
