// The pose of a model instance: key interpolation, blending of the attached animations and
// the frame hierarchy.
#include <algorithm>
#include <cmath>

#include "platform/model/model_data.h"
#include "platform/model/transform.h"

namespace mirage {

namespace {

// Index of the last key whose time is <= t (keys sorted by time), and the fraction toward the
// next one; before the first key the first, after the last the last.
template <typename Key>
void findKeys(const std::vector<Key>& keys, float t, size_t* i0, size_t* i1, float* f) {
  // These two end tests leave only a t strictly between the first and last times, so the search
  // below can return neither begin nor end. The list must hold at least one key.
  if (t <= keys.front().time) {
    *i0 = *i1 = 0;
    *f = 0;
    return;
  }
  if (t >= keys.back().time) {
    *i0 = *i1 = keys.size() - 1;
    *f = 0;
    return;
  }
  // Finds the first key later than t, so among keys of equal time the last one becomes the left
  // end. With times 0, 10, 10, 20 and t = 10 the pair is keys 2 and 3 with fraction 0.
  const auto it = std::upper_bound(keys.begin(), keys.end(), t,
                                   [](float v, const Key& k) { return v < k.time; });
  *i1 = static_cast<size_t>(it - keys.begin());
  *i0 = *i1 - 1;
  const float span = keys[*i1].time - keys[*i0].time;
  *f = span > 0 ? (t - keys[*i0].time) / span : 1.0f;
}

Vec3 sampleVec(const std::vector<VecKey>& keys, float t) {
  size_t a, b;
  float f;
  findKeys(keys, t, &a, &b, &f);
  return a == b ? keys[a].value : vecLerp(keys[a].value, keys[b].value, f);
}

Quat sampleRot(const std::vector<RotKey>& keys, float t) {
  size_t a, b;
  float f;
  findKeys(keys, t, &a, &b, &f);
  return a == b ? keys[a].value : quatSlerp(keys[a].value, keys[b].value, f);
}

Trs sampleTrack(const Track& track, float t, const Trs& def) {
  // Matrix keys override the other three lists. Each is split into parts before mixing, so the
  // rotation in between stays a rotation instead of an average of matrix cells.
  if (!track.matrix.empty()) {
    size_t a, b;
    float f;
    findKeys(track.matrix, t, &a, &b, &f);
    const Trs ta = matrixToTrs(track.matrix[a].value);
    if (a == b) return ta;
    const Trs tb = matrixToTrs(track.matrix[b].value);
    return Trs{vecLerp(ta.translation, tb.translation, f), quatSlerp(ta.rotation, tb.rotation, f),
               vecLerp(ta.scale, tb.scale, f)};
  }
  Trs out = def;
  // A channel without keys keeps the frame's default part. The emptiness tests also protect
  // findKeys, which reads the first key at once.
  if (!track.rotation.empty()) out.rotation = sampleRot(track.rotation, t);
  if (!track.scale.empty()) out.scale = sampleVec(track.scale, t);
  if (!track.position.empty()) out.translation = sampleVec(track.position, t);
  return out;
}

// Null means the attachment does not animate this frame. `frame` must not be negative;
// modelFrameLocal has checked that before it asks.
const Track* trackFor(const Attachment& at, int frame) {
  if (!at.source || frame >= static_cast<int>(at.trackOfFrame.size())) return nullptr;
  const int ti = at.trackOfFrame[frame];
  if (ti < 0 || at.animation < 0 || at.animation >= static_cast<int>(at.source->animations.size()))
    return nullptr;
  const Animation& anim = at.source->animations[at.animation];
  return ti < static_cast<int>(anim.tracks.size()) ? &anim.tracks[ti] : nullptr;
}

}  // namespace

Mat4 modelFrameLocal(const ModelInstance& inst, int frame) {
  const ModelData& data = *inst.data;
  if (frame < 0 || frame >= static_cast<int>(data.frames.size())) return MatIdentity();
  // A user matrix replaces both animation and default. The flag list may be shorter than the frame
  // list.
  if (frame < static_cast<int>(inst.hasUserMatrix.size()) && inst.hasUserMatrix[frame])
    return inst.userMatrix[frame];
  const Mat4& defaultLocal = data.frames[frame].local;

  // Does any weighted attachment animate this frame? If not, the default stands as it is
  // (not recomposed, so a sheared or mirrored default survives untouched).
  bool animated = false;
  for (const Attachment& at : inst.attachments)
    if (at.used && at.weight > 0 && trackFor(at, frame)) animated = true;
  if (!animated) return defaultLocal;

  const Trs def = matrixToTrs(defaultLocal);
  float total = 0;
  Vec3 t{0, 0, 0}, s{0, 0, 0};
  // All zeros rather than Quat{}, because this is a running sum and the identity would add a share
  // of its own.
  Quat q{0, 0, 0, 0};
  Quat first{};
  bool haveFirst = false;
  for (const Attachment& at : inst.attachments) {
    if (!at.used || !(at.weight > 0)) continue;
    const Track* track = trackFor(at, frame);
    // A weighted attachment without a track for this frame still counts, with the default pose.
    // Two weights of 1, one giving x = 10 and the other a default of x = 0, blend to x = 5.
    const Trs part = track ? sampleTrack(*track, at.time, def) : def;
    const float w = at.weight;
    Quat r = part.rotation;
    if (!haveFirst) {
      first = r;
      haveFirst = true;
    } else if (quatDot(first, r) < 0) {
      // q and -q are the same rotation, but opposite signs would cancel in the sum, so each is
      // brought to the side of the first.
      r = Quat{-r.w, -r.x, -r.y, -r.z};
    }
    total += w;
    t = VecAdd(t, VecScale(part.translation, w));
    s = VecAdd(s, VecScale(part.scale, w));
    q = Quat{q.w + r.w * w, q.x + r.x * w, q.y + r.y * w, q.z + r.z * w};
  }
  Trs blended;
  // total is above 0 here, because the early return has taken the case where no positive weight
  // animates the frame.
  blended.translation = VecScale(t, 1.0f / total);
  blended.scale = VecScale(s, 1.0f / total);
  blended.rotation = quatNormalize(q);
  return trsToMatrix(blended);
}

Mat4 modelPlacement(const ModelInstance& inst) {
  Mat4 m = MatRotationX(inst.rotation.x);
  m = MatMultiply(m, MatRotationY(inst.rotation.y));
  m = MatMultiply(m, MatRotationZ(inst.rotation.z));
  return MatMultiply(m, MatTranslation(inst.position));
}

void modelFrameLocals(const ModelInstance& inst, std::vector<Mat4>& locals) {
  // Without data the list comes out empty, which modelFrameWorlds relies on before it reads
  // inst.data.
  const size_t n = inst.data ? inst.data->frames.size() : 0;
  locals.resize(n);
  for (size_t i = 0; i < n; ++i) locals[i] = modelFrameLocal(inst, static_cast<int>(i));
}

void modelFrameWorlds(const ModelInstance& inst, std::vector<Mat4>& worlds) {
  modelFrameLocals(inst, worlds);
  if (worlds.empty()) return;
  const Mat4 placement = modelPlacement(inst);
  const auto& frames = inst.data->frames;
  for (size_t i = 0; i < worlds.size(); ++i) {
    // A parent index that is negative or not below i counts as no parent, and the frame hangs on
    // the placement directly.
    const int p = frames[i].parent;
    // Parents come before their children, so the parent's world matrix is already final.
    worlds[i] = MatMultiply(worlds[i], p >= 0 && p < static_cast<int>(i) ? worlds[p] : placement);
  }
}

}  // namespace mirage
