// Model handles and the operations the game calls on them: loading, instances, animation
// attachments, frame overrides and placement.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/asset_folders.h"
#include "platform/core/handles.h"
#include "platform/core/log.h"
#include "platform/model/model_data.h"
#include "platform/model/model_state.h"

namespace mirage {

namespace {

HandleTable<ModelInstance>& models() { return modelState().handles; }

// The frame count is read before data is moved from. Both override arrays get one entry per frame,
// which lets validFrame's check against the frame list cover them too.
std::unique_ptr<ModelInstance> newInstance(std::shared_ptr<const ModelData> data) {
  auto inst = std::make_unique<ModelInstance>();
  const size_t frames = data->frames.size();
  inst->data = std::move(data);
  inst->hasUserMatrix.assign(frames, 0);
  inst->userMatrix.assign(frames, MatIdentity());
  return inst;
}

// Null for a bad model, an index out of range or a detached slot. The pointer leads into the
// instance's vector, so it must not be kept across an attachAnim, which can grow that vector.
Attachment* attachment(int model, int index) {
  ModelInstance* inst = modelFromHandle(model);
  if (!inst || index < 0 || index >= static_cast<int>(inst->attachments.size())) return nullptr;
  Attachment& at = inst->attachments[index];
  return at.used ? &at : nullptr;
}

bool validFrame(const ModelInstance* inst, int frame) {
  return inst && frame >= 0 && frame < static_cast<int>(inst->data->frames.size());
}

// Which track of `anim` (from `source`) drives each frame of `target`.
std::vector<int32_t> mapTracks(const ModelData& target, const ModelData& source,
                               const Animation& anim, bool sameModel, bool byName) {
  // Stays -1 for a frame that no track drives.
  std::vector<int32_t> map(target.frames.size(), -1);
  std::unordered_map<std::string, int> frameByName;
  // Runs backwards so that the lowest index is written last and overwrites later frames of the
  // same name.
  if (!sameModel && byName)
    for (size_t f = target.frames.size(); f-- > 0;)
      frameByName[target.frames[f].name] = static_cast<int>(f);  // the first of a name wins
  for (size_t ti = 0; ti < anim.tracks.size(); ++ti) {
    const int sf = anim.tracks[ti].frame;
    if (sf < 0 || sf >= static_cast<int>(source.frames.size())) continue;
    int tf = -1;
    if (sameModel || !byName) {
      // Without name matching, frame numbers are taken as equal in both models; source frames
      // beyond the target's count are skipped.
      tf = sf < static_cast<int>(map.size()) ? sf : -1;
    } else {
      const auto it = frameByName.find(source.frames[sf].name);
      tf = it == frameByName.end() ? -1 : it->second;
    }
    // When several tracks reach the same frame, the first one keeps it.
    if (tf >= 0 && map[tf] < 0) map[tf] = static_cast<int32_t>(ti);
  }
  return map;
}

}  // namespace

ModelInstance* modelFromHandle(int32_t handle) {
  return models().get(handle);
}

}  // namespace mirage

using namespace mirage;

// Each call parses the file anew; sharing of model data comes from duplicateModel. Returns the
// handle, or a negative value on failure.
int loadModel(const char* file) {
  if (!file) return -1;
  std::string error, searched;
  std::shared_ptr<ModelData> data = loadModelData(findAsset(file, &searched), &error);
  if (!data) {
    logFailure("%s: %s%s", file, error.c_str(), lookedIn(searched).c_str());
    return -1;
  }
  const int handle = models().add(newInstance(std::move(data)));
  if (handle < 0) logLine("%s: too many models open", file);
  return handle;
}

// Shares the loaded data but not the state: the copy starts at the origin, fully opaque, with no
// attachments or frame overrides.
int duplicateModel(int model) {
  const ModelInstance* inst = modelFromHandle(model);
  if (!inst) return -1;
  return models().add(newInstance(inst->data));
}

// The loaded data is reference counted, so duplicates, and attachments elsewhere that use its
// animations, keep it alive after this instance goes.
int deleteModel(int model) {
  return models().remove(model) ? 0 : -1;
}

// animNo counts within the source model, which is the model itself when sourceModel is -1. Returns
// the slot that the other animation calls take as attachIndex.
int attachAnim(int model, int animNo, int sourceModel, int matchByName) {
  ModelInstance* inst = modelFromHandle(model);
  if (!inst) return -1;
  std::shared_ptr<const ModelData> source = inst->data;
  if (sourceModel != -1) {
    const ModelInstance* src = modelFromHandle(sourceModel);
    if (!src) return -1;
    source = src->data;
  }
  if (animNo < 0 || animNo >= static_cast<int>(source->animations.size())) return -1;

  // Takes the lowest free slot: with 0, 1 and 2 in use, detaching 1 makes the next attach return
  // 1.
  size_t slot = 0;
  while (slot < inst->attachments.size() && inst->attachments[slot].used) ++slot;
  if (slot == inst->attachments.size()) inst->attachments.emplace_back();
  Attachment& at = inst->attachments[slot];
  at = Attachment{};
  at.used = true;
  at.animation = animNo;
  at.time = 0;
  at.weight = 1;
  // The track map is built before source is moved into the attachment. Comparing data pointers
  // makes duplicates of one model count as the same model, so their frames match by number even
  // when names are asked for.
  at.trackOfFrame = mapTracks(*inst->data, *source, source->animations[animNo],
                              source == inst->data, matchByName != 0);
  at.source = std::move(source);
  return static_cast<int>(slot);
}

// The slot is emptied rather than erased, so the indices of the other attachments stay valid.
// Clearing it also drops its reference to the source model's data.
int detachAnim(int model, int attachIndex) {
  Attachment* at = attachment(model, attachIndex);
  if (!at) return -1;
  *at = Attachment{};
  return 0;
}

// In the file's key time units, the same ones setAnimTime takes; -1 when nothing is attached
// there.
float getAnimTotalTime(int model, int attachIndex) {
  const Attachment* at = attachment(model, attachIndex);
  if (!at) return -1;
  return at->source->animations[at->animation].totalTime;
}

// Clamps rather than loops: with a total of 40, a time of 55 is held at 40 and -3 becomes 0.
int setAnimTime(int model, int attachIndex, float time) {
  Attachment* at = attachment(model, attachIndex);
  if (!at) return -1;
  const float total = at->source->animations[at->animation].totalTime;
  at->time = time > 0 ? std::min(time, total) : 0.0f;  // NaN lands on 0 too
  return 0;
}

// The weight is stored as given, neither clamped nor normalised against the other attachments.
int setAnimBlend(int model, int attachIndex, float weight) {
  Attachment* at = attachment(model, attachIndex);
  if (!at) return -1;
  at->weight = weight;
  return 0;
}

// Gives the animation's number within its source model, not the slot.
int getAttachedAnim(int model, int attachIndex) {
  const Attachment* at = attachment(model, attachIndex);
  return at ? at->animation : -1;
}

// Only the flag is cleared; the stored matrix stays but no longer counts as set.
int resetFrameUserMatrix(int model, int frame) {
  ModelInstance* inst = modelFromHandle(model);
  if (!validFrame(inst, frame)) return -1;
  inst->hasUserMatrix[frame] = 0;
  return 0;
}

// Identity also stands for a bad model or frame, so the result alone does not reveal a failure.
Mat4 getFrameLocalMatrix(int model, int frame) {
  const ModelInstance* inst = modelFromHandle(model);
  if (!validFrame(inst, frame)) return MatIdentity();
  return modelFrameLocal(*inst, frame);
}

// The override holds until resetFrameUserMatrix clears its flag, and belongs to this instance
// alone, not to its duplicates.
int setFrameUserMatrix(int model, int frame, Mat4 m) {
  ModelInstance* inst = modelFromHandle(model);
  if (!validFrame(inst, frame)) return -1;
  inst->hasUserMatrix[frame] = 1;
  inst->userMatrix[frame] = m;
  return 0;
}

int setModelPosition(int model, Vec3 pos) {
  ModelInstance* inst = modelFromHandle(model);
  if (!inst) return -1;
  inst->position = pos;
  return 0;
}

// Angles are kept as given, without wrapping; modelPlacement applies them about X, then Y, then Z,
// before the position.
int setModelRotation(int model, Vec3 angles) {
  ModelInstance* inst = modelFromHandle(model);
  if (!inst) return -1;
  inst->rotation = angles;
  return 0;
}

// Clamped to 0 to 1: 1.5 is stored as 1 and -0.2 as 0.
int setModelOpacity(int model, float opacity) {
  ModelInstance* inst = modelFromHandle(model);
  if (!inst) return -1;
  // NaN counts as gone, as any value below 0.
  inst->opacity = opacity >= 1 ? 1 : opacity > 0 ? opacity : 0;
  return 0;
}
