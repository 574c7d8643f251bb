// Writes a skinned, animated model as a text .x file ("xof 0303txt 0032").
#pragma once

#include <string>
#include <vector>

#include "geometry.h"

namespace assetgen {

// A frame of the bind pose: a pure translation from its parent (bones carry no bind rotation,
// so a bone's offset matrix is the inverse of its world translation).
struct XFrame {
  std::string name;
  int parent = -1;  // parent index, lower than the frame's own; -1 for a root
  V3 offset;
};

struct XMaterial {
  std::string name;
  double rgba[4] = {1, 1, 1, 1};
  double power = 0;
  double specular[3] = {0, 0, 0};
  double emissive[3] = {0, 0, 0};
  std::string texture;  // "" for none
};

constexpr int kMaxInfluences = 4;

struct XVertex {
  V3 position;
  V3 normal;
  double u = 0, v = 0;
  int bone[kMaxInfluences] = {0, 0, 0, 0};  // frame indices
  double weight[kMaxInfluences] = {0, 0, 0, 0};
  int influences = 0;
};

struct XMesh {
  std::string name;
  int frame = 0;  // the frame the mesh sits in
  std::vector<XVertex> vertices;
  std::vector<int> indices;  // triangles, clockwise seen from the front
  std::vector<int> triangleMaterial;
};

struct XRotationKey {
  int time;
  Quat rotation;  // rotation of the frame's axes relative to its parent, maths convention
};
struct XPositionKey {
  int time;
  V3 position;
};
struct XTrack {
  int frame = 0;
  std::vector<XRotationKey> rotation;
  std::vector<XPositionKey> position;
};
struct XAnimationSet {
  std::string name;
  std::vector<XTrack> tracks;
};

struct XModel {
  std::vector<XFrame> frames;  // in depth-first pre-order
  std::vector<XMaterial> materials;
  XMesh mesh;
  int ticksPerSecond = 0;  // 0: not written
  std::vector<XAnimationSet> animationSets;
};

// World translation of every frame in the bind pose.
std::vector<V3> bindWorldPositions(const std::vector<XFrame>& frames);

// The whole file as text.
std::string formatXFile(const XModel& model);

}  // namespace assetgen
