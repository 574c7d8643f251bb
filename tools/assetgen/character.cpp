// The character: a mannequin of smooth ellipsoid parts around a 17-bone skeleton, facing its
// own -Z, about 700 tall. The animations are written as quaternion and position keys sampled
// from pose functions; the run cycle moves the hips forward along -Z at the game's running
// speed, which the game cancels so the cycle plays on the spot.
#include "character.h"

#include <array>
#include <functional>

namespace assetgen {
namespace {

// Bind-pose joint positions in model space (feet on y 0, +X is the character's left).
struct JointDef {
  const char* name;
  int parent;
  V3 world;
};

constexpr double kHipsHeight = 390;

const std::array<JointDef, kFrameCount> kJoints = {{
    {"Root", -1, {0, 0, 0}},
    {"Body", kRoot, {0, 0, 0}},
    {"Hips", kRoot, {0, kHipsHeight, 0}},
    {"Spine", kHips, {0, 450, 0}},
    {"Chest", kSpine, {0, 520, 0}},
    {"Neck", kChest, {0, 604, 0}},
    {"Head", kNeck, {0, 630, 0}},
    {"UpperArm_L", kChest, {84, 588, 0}},
    {"LowerArm_L", kUpperArmL, {89, 470, 0}},
    {"Hand_L", kLowerArmL, {92, 362, 0}},
    {"UpperArm_R", kChest, {-84, 588, 0}},
    {"LowerArm_R", kUpperArmR, {-89, 470, 0}},
    {"Hand_R", kLowerArmR, {-92, 362, 0}},
    {"UpperLeg_L", kHips, {50, 372, 0}},
    {"LowerLeg_L", kUpperLegL, {52, 205, 0}},
    {"Foot_L", kLowerLegL, {54, 52, 0}},
    {"UpperLeg_R", kHips, {-50, 372, 0}},
    {"LowerLeg_R", kUpperLegR, {-52, 205, 0}},
    {"Foot_R", kLowerLegR, {-54, 52, 0}},
}};

enum MaterialId { kSkin, kShirt, kPants, kShoes, kHair, kEyes, kMaterialCount };

std::vector<XMaterial> materials() {
  auto make = [](const char* name, double r, double g, double b, double power, double shine) {
    XMaterial m;
    m.name = name;
    m.rgba[0] = r;
    m.rgba[1] = g;
    m.rgba[2] = b;
    m.rgba[3] = 1;
    m.power = power;
    m.specular[0] = m.specular[1] = m.specular[2] = shine;
    m.emissive[0] = r * 0.15;
    m.emissive[1] = g * 0.15;
    m.emissive[2] = b * 0.15;
    return m;
  };
  return {make("Skin", 0.95, 0.76, 0.62, 12, 0.15), make("Shirt", 0.18, 0.42, 0.82, 8, 0.1),
          make("Pants", 0.22, 0.23, 0.32, 4, 0.05), make("Shoes", 0.42, 0.22, 0.10, 20, 0.3),
          make("Hair", 0.24, 0.14, 0.07, 16, 0.2),  make("Eyes", 0.04, 0.04, 0.06, 40, 0.6)};
}

// One body part: an ellipsoid (optionally tapered along its long axis) skinned to its bone,
// blending into the parent bone near the joint it hangs from and into the child bone near the
// joint it ends at, so limbs bend smoothly instead of creasing.
struct Part {
  int bone;
  int parentBone = -1;
  int childBone = -1;
  V3 jointA, jointB;  // the bone's extent, for the blend parameter
  V3 center;
  V3 axis[3];  // axis[2] is the long axis
  double radius[3];
  double taper = 1;  // cross-section scale at the +axis[2] end
  int material;
};

Part limb(int bone, int parentBone, int childBone, V3 a, V3 b, double r0, double r1,
          double overhang, int material) {
  Part p;
  p.bone = bone;
  p.parentBone = parentBone;
  p.childBone = childBone;
  p.jointA = a;
  p.jointB = b;
  p.center = (a + b) * 0.5;
  V3 along = normalized(b - a);
  V3 side = normalized(cross(along, V3{0, 0, 1}));
  if (length(cross(along, V3{0, 0, 1})) < 1e-6) side = {1, 0, 0};
  p.axis[0] = side;
  p.axis[1] = normalized(cross(along, side));
  p.axis[2] = along;
  p.radius[0] = p.radius[1] = r0;
  p.radius[2] = length(b - a) / 2 + overhang;
  p.taper = r1 / r0;
  p.material = material;
  return p;
}

Part blob(int bone, int parentBone, int childBone, V3 a, V3 b, V3 center, V3 semi, int material) {
  Part p;
  p.bone = bone;
  p.parentBone = parentBone;
  p.childBone = childBone;
  p.jointA = a;
  p.jointB = b;
  p.center = center;
  p.axis[0] = {1, 0, 0};
  p.axis[1] = {0, 0, 1};
  p.axis[2] = {0, 1, 0};
  p.radius[0] = semi.x;
  p.radius[1] = semi.z;
  p.radius[2] = semi.y;
  p.material = material;
  return p;
}

V3 joint(int frame) {
  return kJoints[frame].world;
}

std::vector<Part> bodyParts() {
  std::vector<Part> parts;
  // Torso and head.
  parts.push_back(
      blob(kHips, -1, kSpine, {0, 330, 0}, joint(kSpine), {0, 392, 0}, {76, 62, 50}, kPants));
  parts.push_back(
      blob(kSpine, kHips, kChest, joint(kSpine), joint(kChest), {0, 480, 2}, {74, 66, 48}, kShirt));
  parts.push_back(
      blob(kChest, kSpine, -1, joint(kChest), joint(kNeck), {0, 552, 0}, {88, 70, 55}, kShirt));
  parts.push_back(limb(kNeck, kChest, kHead, joint(kNeck) - V3{0, 14, 0},
                       joint(kHead) + V3{0, 16, 0}, 22, 20, 6, kSkin));
  V3 head = joint(kHead);
  V3 top = head + V3{0, 80, 0};
  parts.push_back(blob(kHead, kNeck, -1, head, top, {0, 663, -3}, {42, 46, 46}, kSkin));
  parts.push_back(blob(kHead, -1, -1, head, top, {0, 677, 6}, {45, 36, 46}, kHair));
  parts.push_back(blob(kHead, -1, -1, head, top, {15, 665, -43}, {7, 8, 5}, kEyes));
  parts.push_back(blob(kHead, -1, -1, head, top, {-15, 665, -43}, {7, 8, 5}, kEyes));
  parts.push_back(blob(kHead, -1, -1, head, top, {0, 654, -47}, {6, 10, 8}, kSkin));
  // Arms and legs, left (+X) then right.
  for (int side = 0; side < 2; ++side) {
    const int upperArm = side == 0 ? kUpperArmL : kUpperArmR;
    const int lowerArm = upperArm + 1, hand = upperArm + 2;
    const int upperLeg = side == 0 ? kUpperLegL : kUpperLegR;
    const int lowerLeg = upperLeg + 1, foot = upperLeg + 2;
    const double sx = side == 0 ? 1 : -1;
    parts.push_back(
        limb(upperArm, kChest, lowerArm, joint(upperArm), joint(lowerArm), 27, 21, 14, kShirt));
    parts.push_back(
        limb(lowerArm, upperArm, hand, joint(lowerArm), joint(hand), 20, 16, 10, kSkin));
    parts.push_back(blob(hand, lowerArm, -1, joint(hand), joint(hand) - V3{0, 70, 0},
                         joint(hand) + V3{sx, -34, -4}, {15, 36, 22}, kSkin));
    parts.push_back(
        limb(upperLeg, kHips, lowerLeg, joint(upperLeg), joint(lowerLeg), 38, 28, 16, kPants));
    parts.push_back(
        limb(lowerLeg, upperLeg, foot, joint(lowerLeg), joint(foot), 27, 19, 10, kPants));
    parts.push_back(blob(foot, lowerLeg, -1, joint(foot), joint(foot) + V3{0, 0, -110},
                         joint(foot) + V3{0, -26, -30}, {30, 26, 72}, kShoes));
  }
  return parts;
}

void addWeight(XVertex& v, int bone, double w) {
  if (bone < 0 || w <= 1e-4) return;
  for (int k = 0; k < v.influences; ++k) {
    if (v.bone[k] == bone) {
      v.weight[k] += w;
      return;
    }
  }
  if (v.influences < kMaxInfluences) {
    v.bone[v.influences] = bone;
    v.weight[v.influences] = w;
    ++v.influences;
  }
}

void addPart(XMesh& mesh, const Part& part) {
  constexpr int kRings = 10;     // latitude steps from pole to pole
  constexpr int kSegments = 16;  // around the long axis
  auto surface = [&](double theta, double phi) {
    double along = -MathCos(theta);  // -1 .. 1
    double scale = lerp(1.0, part.taper, (along + 1) / 2);
    double ring = MathSin(theta) * scale;
    return part.center + part.axis[0] * (part.radius[0] * ring * MathCos(phi)) +
           part.axis[1] * (part.radius[1] * ring * MathSin(phi)) +
           part.axis[2] * (part.radius[2] * along);
  };
  const int base = static_cast<int>(mesh.vertices.size());
  auto emitVertex = [&](double theta, double phi) {
    XVertex v;
    v.position = surface(theta, phi);
    // Normal from the surface's partial derivatives, turned outward.
    const double h = 1e-4;
    double t0 = std::max(theta, h), t1 = std::min(theta, kPi - h);
    V3 dTheta = surface(t1 + h, phi) - surface(t0 - h, phi);
    V3 dPhi = surface(theta, phi + h) - surface(theta, phi - h);
    V3 n = cross(dPhi, dTheta);
    if (length(n) < 1e-9) n = part.axis[2] * (theta < kPi / 2 ? -1.0 : 1.0);
    n = normalized(n);
    if (dot(n, v.position - part.center) < 0) n = n * -1.0;
    v.normal = n;
    v.u = phi / (2 * kPi);
    v.v = theta / kPi;
    V3 ab = part.jointB - part.jointA;
    double t = dot(v.position - part.jointA, ab) / dot(ab, ab);
    double toChild = part.childBone >= 0 ? smoothstep(0.75, 1.25, t) : 0;
    double toParent = part.parentBone >= 0 ? 1 - smoothstep(-0.25, 0.25, t) : 0;
    addWeight(v, part.bone, 1 - toChild - toParent);
    addWeight(v, part.childBone, toChild);
    addWeight(v, part.parentBone, toParent);
    double sum = 0;
    for (int k = 0; k < v.influences; ++k) sum += v.weight[k];
    for (int k = 0; k < v.influences; ++k) v.weight[k] /= sum;
    mesh.vertices.push_back(v);
  };
  emitVertex(0, 0);  // pole at the -axis end
  for (int r = 1; r < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      emitVertex(kPi * r / kRings, 2 * kPi * s / kSegments);
    }
  }
  emitVertex(kPi, 0);  // pole at the +axis end
  const int lastPole = static_cast<int>(mesh.vertices.size()) - 1;
  auto ringVertex = [&](int r, int s) { return base + 1 + (r - 1) * kSegments + s % kSegments; };
  auto triangle = [&](int a, int b, int c) {
    // Clockwise seen from outside: (b - a) x (c - a) points away from the part's centre.
    V3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position,
       pc = mesh.vertices[c].position;
    V3 n = cross(pb - pa, pc - pa);
    if (dot(n, (pa + pb + pc) * (1.0 / 3) - part.center) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
    mesh.triangleMaterial.push_back(part.material);
  };
  for (int s = 0; s < kSegments; ++s) {
    triangle(base, ringVertex(1, s), ringVertex(1, s + 1));
    triangle(lastPole, ringVertex(kRings - 1, s), ringVertex(kRings - 1, s + 1));
  }
  for (int r = 1; r + 1 < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      triangle(ringVertex(r, s), ringVertex(r + 1, s), ringVertex(r + 1, s + 1));
      triangle(ringVertex(r, s), ringVertex(r + 1, s + 1), ringVertex(r, s + 1));
    }
  }
}

// ---- Poses -------------------------------------------------------------------------------

// Local rotation of every frame and the hips' position relative to the root.
struct Pose {
  std::array<Quat, kFrameCount> rotation;
  V3 hips{0, kHipsHeight, 0};
};

// Bends given in radians about the bone's own axes (bind axes are the model's axes):
// pitch about X (positive swings a hanging limb forward, toward -Z), yaw about Y,
// roll about Z (positive swings a hanging limb toward +X).
void bend(Pose& pose, int frame, double pitch, double yaw = 0, double roll = 0) {
  pose.rotation[frame] = eulerYXZ(yaw, pitch, roll);
}

// Leg: thigh swing, knee bend (positive bends the shin back), ankle (positive lifts the toes).
void leg(Pose& pose, int upperLeg, double thigh, double knee, double ankle, double spread = 0) {
  bend(pose, upperLeg, thigh, 0, spread);
  bend(pose, upperLeg + 1, -knee);
  bend(pose, upperLeg + 2, ankle, 0, -spread);
}

// Arm: swing forward, raise sideways (outward for either arm), elbow bend (forearm forward).
void arm(Pose& pose, int upperArm, double swing, double raise, double elbow) {
  double outward = upperArm == kUpperArmL ? 1 : -1;
  bend(pose, upperArm, swing, 0, raise * outward);
  bend(pose, upperArm + 1, elbow);
}

// World rotation and position of every frame for a pose (forward kinematics).
void worldOf(const Pose& pose, std::array<Quat, kFrameCount>& rot,
             std::array<V3, kFrameCount>& pos) {
  for (int f = 0; f < kFrameCount; ++f) {
    int parent = kJoints[f].parent;
    V3 offset = kJoints[f].world - (parent >= 0 ? kJoints[parent].world : V3{});
    if (f == kHips) offset = pose.hips;
    if (parent < 0) {
      rot[f] = pose.rotation[f];
      pos[f] = offset;
    } else {
      rot[f] = rot[parent] * pose.rotation[f];
      pos[f] = pos[parent] + rotate(rot[parent], offset);
    }
  }
}

// Height of the lowest point of either sole for the pose.
double lowestSole(const Pose& pose) {
  std::array<Quat, kFrameCount> rot;
  std::array<V3, kFrameCount> pos;
  worldOf(pose, rot, pos);
  const V3 sole[] = {{0, -52, 30}, {0, -52, -30}, {0, -46, -92}};  // heel, ball, toe
  double lowest = 1e9;
  for (int foot : {kFootL, kFootR}) {
    for (V3 p : sole) lowest = std::min(lowest, (pos[foot] + rotate(rot[foot], p)).y);
  }
  return lowest;
}

Pose standPose(double phase) {
  Pose p;
  double breath = MathSin(phase);
  bend(p, kSpine, 0.02 * breath);
  bend(p, kChest, -0.035 * breath);
  bend(p, kNeck, 0.02 * breath);
  bend(p, kHead, 0.03 * MathSin(phase + 0.6), 0.04 * MathSin(phase * 0.5));
  arm(p, kUpperArmL, 0.06, 0.11 + 0.03 * breath, 0.2 + 0.04 * breath);
  arm(p, kUpperArmR, 0.04, 0.11 + 0.03 * breath, 0.22 + 0.04 * breath);
  leg(p, kUpperLegL, 0.03, 0.06, 0.03, 0.05);
  leg(p, kUpperLegR, -0.02, 0.04, -0.02, -0.05);
  p.hips.y = kHipsHeight - 1.5 + 1.5 * MathCos(phase);
  return p;
}

Pose runPose(double phase) {
  Pose p;
  double s = MathSin(phase);
  bend(p, kHips, -0.06, 0.14 * s);
  bend(p, kSpine, -0.10, -0.10 * s);
  bend(p, kChest, -0.06, -0.12 * s);
  bend(p, kNeck, 0.06, 0.08 * s);
  bend(p, kHead, 0.10, 0.04 * s);
  for (int side = 0; side < 2; ++side) {
    double ph = phase + side * kPi;  // the right leg runs half a cycle behind
    double swing = MathSin(ph);
    double forward = std::max(0.0, MathCos(ph - 0.35));
    double knee = 0.28 + 1.35 * forward * forward + 0.12 * std::max(0.0, -MathCos(ph));
    double thigh = 0.12 + 0.68 * swing;
    // The foot lies flat on the ground through the stance (thigh sweeping back), pushes off
    // with the toes as it leaves, and is carried toes up through the swing.
    double stance = smoothstep(-0.2, 0.5, -MathCos(ph));
    double pushOff = 0.35 * smoothstep(0.6, 1.0, -swing) * stance;
    double ankle = stance * (0.06 - thigh + knee) + (1 - stance) * 0.15 - pushOff;
    leg(p, side == 0 ? kUpperLegL : kUpperLegR, thigh, knee, ankle);
    // Arms swing against the leg of their own side, elbows bent.
    arm(p, side == 0 ? kUpperArmL : kUpperArmR, 0.12 - 0.62 * swing, 0.14,
        1.25 + 0.3 * std::max(0.0, -swing));
  }
  // Feet to the ground at mid-stance, the body highest in the flight between strides.
  p.hips.y = kHipsHeight;
  double ground = lowestSole(p);
  double flight = 16 * (0.5 - 0.5 * MathCos(2 * phase));
  p.hips.y = kHipsHeight - ground + flight;
  return p;
}

Pose fallPose(double phase) {
  Pose p;
  double s = MathSin(phase), c = MathCos(phase);
  bend(p, kSpine, 0.10 + 0.03 * s);
  bend(p, kChest, 0.06);
  bend(p, kHead, -0.18 + 0.04 * c);
  arm(p, kUpperArmL, 0.25 * s, 2.35 + 0.28 * s, 0.45 + 0.2 * c);
  arm(p, kUpperArmR, -0.25 * s, 2.35 + 0.28 * MathSin(phase + 1.1), 0.45 - 0.2 * c);
  leg(p, kUpperLegL, 0.45 + 0.38 * s, 0.75 + 0.35 * c, -0.25, 0.08);
  leg(p, kUpperLegR, 0.45 - 0.38 * s, 0.75 - 0.35 * c, -0.25, -0.08);
  p.hips.y = kHipsHeight + 8 * s;
  return p;
}

// The jump, as poses at key frames: gather, take-off stretch, tuck, opening toward the fall.
struct JumpKey {
  int frame;
  double hipsDrop, spine, head, thigh, knee, ankle, armSwing, armRaise, elbow;
};
const JumpKey kJumpKeys[] = {
    {0, 0, 0.02, 0.0, 0.03, 0.06, 0.02, 0.05, 0.11, 0.2},
    {4, -75, -0.38, 0.3, 0.8, 1.45, 0.62, -0.75, 0.2, 0.35},
    {9, 25, 0.06, -0.05, -0.12, 0.08, -0.55, 2.7, 0.25, 0.15},
    {16, 60, -0.22, 0.18, 1.15, 1.8, -0.2, 0.95, 0.35, 1.0},
    {24, 85, -0.34, 0.25, 1.5, 2.1, -0.1, 0.7, 0.3, 1.35},
    {36, 45, -0.12, 0.05, 0.75, 1.05, -0.2, 1.2, 0.7, 0.7},
};

Pose jumpPose(const JumpKey& k) {
  Pose p;
  bend(p, kSpine, k.spine);
  bend(p, kChest, k.spine * 0.4);
  bend(p, kHead, k.head);
  arm(p, kUpperArmL, k.armSwing, k.armRaise, k.elbow);
  arm(p, kUpperArmR, k.armSwing * 0.92, k.armRaise, k.elbow * 1.05);
  leg(p, kUpperLegL, k.thigh, k.knee, k.ankle, 0.05);
  leg(p, kUpperLegR, k.thigh * 1.08, k.knee * 0.95, k.ankle, -0.05);
  p.hips.y = kHipsHeight + k.hipsDrop;
  return p;
}

// Adds one key per frame track for a pose at the given time.
void addKeys(XAnimationSet& set, int time, const Pose& pose) {
  if (set.tracks.empty()) {
    for (int f = kHips; f < kFrameCount; ++f) {
      XTrack t;
      t.frame = f;
      set.tracks.push_back(t);
    }
  }
  for (XTrack& t : set.tracks) {
    t.rotation.push_back({time, pose.rotation[t.frame]});
    V3 offset = t.frame == kHips ? pose.hips
                                 : kJoints[t.frame].world - kJoints[kJoints[t.frame].parent].world;
    t.position.push_back({time, offset});
  }
}

XAnimationSet cycle(const char* name, int frames, int step, const std::function<Pose(double)>& pose,
                    double travelPerFrame) {
  XAnimationSet set;
  set.name = name;
  for (int f = 0; f <= frames; f += step) {
    Pose p = pose(2 * kPi * f / frames);
    p.hips.z = -travelPerFrame * f;  // forward is -Z
    addKeys(set, f * kTicksPerFrame, p);
  }
  return set;
}

}  // namespace

XModel buildCharacter() {
  XModel model;
  for (int f = 0; f < kFrameCount; ++f) {
    XFrame frame;
    frame.name = kJoints[f].name;
    frame.parent = kJoints[f].parent;
    frame.offset = kJoints[f].world - (frame.parent >= 0 ? kJoints[frame.parent].world : V3{});
    model.frames.push_back(frame);
  }
  model.materials = materials();
  model.mesh.name = "BodyMesh";
  model.mesh.frame = kBody;
  for (const Part& part : bodyParts()) addPart(model.mesh, part);
  model.ticksPerSecond = 60 * kTicksPerFrame;

  XAnimationSet bind;
  bind.name = "Bind";
  addKeys(bind, 0, Pose{});
  addKeys(bind, kTicksPerFrame, Pose{});
  model.animationSets.push_back(bind);

  model.animationSets.push_back(cycle("Run", kRunCycleFrames, 2, runPose, kRunSpeed));

  XAnimationSet jump;
  jump.name = "Jump";
  for (const JumpKey& k : kJumpKeys) addKeys(jump, k.frame * kTicksPerFrame, jumpPose(k));
  model.animationSets.push_back(jump);

  model.animationSets.push_back(cycle("Fall", 32, 4, fallPose, 0));
  model.animationSets.push_back(cycle("Stand", 96, 8, standPose, 0));
  return model;
}

}  // namespace assetgen
