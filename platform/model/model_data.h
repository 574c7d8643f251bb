// Loaded model data, shared by every instance of a model (loadModel / duplicateModel), and
// the per-instance state. Loaders fill ModelData; the pose code, the collision builder and the
// renderer read it. Nothing here touches GL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/platform.h"

namespace mirage {

struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
};

// Frames are numbered in depth-first pre-order of the file's hierarchy; parent < index, -1 root.
struct Frame {
  std::string name;
  int32_t parent = -1;
  Mat4 local = MatIdentity();  // default transform relative to the parent
};

struct Material {
  float diffuse[4] = {1, 1, 1, 1};  // rgb + alpha
  float ambient[3] = {1, 1, 1};
  float specular[3] = {0, 0, 0};
  float emissive[3] = {0, 0, 0};
  float power = 0;
  std::string textureName;         // as written in the file ("" = none)
  std::shared_ptr<Image> texture;  // null when none or when it could not be loaded
};

constexpr int kMaxBoneInfluences = 4;

struct Vertex {
  Vec3 position{};  // mesh space
  Vec3 normal{};
  float u = 0, v = 0;  // origin top left
  float color[4] = {1, 1, 1, 1};
  uint16_t bone[kMaxBoneInfluences] = {0, 0, 0, 0};  // indices into Mesh::bones
  float weight[kMaxBoneInfluences] = {0, 0, 0, 0};   // sum 1 for skinned meshes, else all 0
};

struct Bone {
  std::string name;
  int32_t frame = -1;           // -1 when the model has no frame of that name
  Mat4 offset = MatIdentity();  // mesh space to bone space
  // Not in the file: added for the vertices no bone weights; follows the mesh's own frame
  // (offset identity), so those vertices stay where the mesh frame puts them.
  bool implicit = false;
};

struct Mesh {
  std::string name;
  int32_t frame = -1;  // owning frame
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;          // triangle list, clockwise seen from the front
  std::vector<int32_t> triangleMaterial;  // per triangle: index into ModelData::materials, -1 none
  std::vector<Bone> bones;                // empty for a static mesh
  bool hasVertexColors = false;
  bool skinned() const { return !bones.empty(); }
};

struct VecKey {
  float time;
  Vec3 value;
};
struct RotKey {
  float time;
  Quat value;
};
struct MatKey {
  float time;
  Mat4 value;
};

// The keys of one animation for one frame. Matrix keys replace the local matrix; otherwise
// the local matrix is scale * rotation * translation, with the frame's default for a missing
// component.
struct Track {
  int32_t frame = -1;
  std::vector<RotKey> rotation;
  std::vector<VecKey> scale;
  std::vector<VecKey> position;
  std::vector<MatKey> matrix;
};

struct Animation {
  std::string name;
  float totalTime = 0;  // largest key time, in the file's key time units
  std::vector<Track> tracks;
};

struct ModelData {
  std::string file;
  std::vector<Frame> frames;
  std::vector<Mesh> meshes;
  std::vector<Material> materials;
  std::vector<Animation> animations;
  float ticksPerSecond = 0;  // 0 when the file gives none
};

struct Attachment {
  bool used = false;
  int32_t animation = -1;
  float time = 0;
  float weight = 1;
  // The model whose animation this is (the instance's own data unless attached from another
  // model), and per frame of the instance the index of the track that animates it, or -1.
  std::shared_ptr<const ModelData> source;
  std::vector<int32_t> trackOfFrame;
};

struct CollisionData;  // platform/collision/collision_data.h

struct ModelInstance {
  std::shared_ptr<const ModelData> data;
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  float opacity = 1;                    // how much of the model covers what lies behind it
  std::vector<Attachment> attachments;  // slot = attach index
  std::vector<uint8_t> hasUserMatrix;   // per frame
  std::vector<Mat4> userMatrix;         // per frame
  std::shared_ptr<CollisionData> collision;
};

// The instance behind a model handle, or null.
ModelInstance* modelFromHandle(int32_t handle);

// Placement of the instance: rotation about X, then Y, then Z, then the translation.
Mat4 modelPlacement(const ModelInstance& instance);
// Local matrix of one frame at the current pose; identity for a frame the model lacks.
Mat4 modelFrameLocal(const ModelInstance& instance, int frame);
// Local matrix of every frame at the current pose (user matrices, blended attachments,
// default transforms).
void modelFrameLocals(const ModelInstance& instance, std::vector<Mat4>& locals);
// World matrix of every frame (locals up the parents, then the placement).
void modelFrameWorlds(const ModelInstance& instance, std::vector<Mat4>& worlds);

// Parses a model file into data; on failure returns null and sets *error to
// "line L: reason" or "offset B: reason". Textures are looked up beside the file.
std::shared_ptr<ModelData> loadModelData(const std::string& path, std::string* error);

// The same for a file already in memory; `path` names it in messages and locates textures.
std::shared_ptr<ModelData> parseModelMemory(const uint8_t* data, size_t size,
                                            const std::string& path, std::string* error);

}  // namespace mirage
