/*
 * Turns arbitrary bytes into model files and runs them through parsing, posing and collision. A
 * framing function first copies the input and adds or adjusts its header, so that the bytes reach
 * the intended reader. The result goes to exerciseModel, which parses it, poses its frames at rest
 * and under its first animations, then builds collision data and queries it. Only a failed parse
 * counts as a refusal; the later steps are there to be run, and their results are not checked.
 */
#include "model_fuzz_support.h"

#include <cstring>
#include <memory>

#include "platform/collision/collision_setup.h"
#include "platform/platform_tools.h"

namespace mirage::fuzz {

namespace {

// Lists near the game's bound take seconds to fill under the sanitizers; a smaller bound keeps
// every input fast and still reaches the refusal.
constexpr uint64_t kFuzzCollisionEntries = uint64_t(1) << 20;

// The 16-byte minimum covers the whole header, so callers can read and overwrite the format field
// at bytes 8 to 11 without a further size check.
bool hasXHeader(const uint8_t* data, size_t size) {
  return size >= 16 && std::memcmp(data, "xof ", 4) == 0;
}

// strlen leaves out the terminating zero, so the input follows directly after the header text.
std::vector<uint8_t> withHeader(const char* header, const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(header, header + std::strlen(header));
  file.insert(file.end(), data, data + size);
  return file;
}

}  // namespace

std::vector<uint8_t> asTextX(const uint8_t* data, size_t size) {
  if (!hasXHeader(data, size)) return withHeader("xof 0303txt 0032", data, size);
  std::vector<uint8_t> file(data, data + size);
  // Only the four format bytes change; the version before them and the float size after them stay
  // as the input had them.
  std::memcpy(file.data() + 8, "txt ", 4);
  return file;
}

std::vector<uint8_t> asBinaryX(const uint8_t* data, size_t size) {
  if (!hasXHeader(data, size)) return withHeader("xof 0303bin 0032", data, size);
  std::vector<uint8_t> file(data, data + size);
  const char* format = reinterpret_cast<const char*>(file.data() + 8);
  if (std::memcmp(format, "bzip", 4) != 0 && std::memcmp(format, "tzip", 4) != 0) {
    std::memcpy(file.data() + 8, "bin ", 4);
  }
  return file;
}

std::vector<uint8_t> asMqo(const uint8_t* data, size_t size) {
  static const char kMagic[] = "Metasequoia Document";
  // Less one for the terminating zero, which a file would not contain.
  const size_t magic = sizeof kMagic - 1;
  if (size >= magic && std::memcmp(data, kMagic, magic) == 0) {
    return std::vector<uint8_t>(data, data + size);
  }
  return withHeader("Metasequoia Document\n", data, size);
}

void quietLog() { logQuiet(); }

bool exerciseModel(const std::vector<uint8_t>& file, std::string* error) {
  std::shared_ptr<ModelData> model =
      parseModelMemory(file.data(), file.size(), kFuzzModelPath, error);
  if (!model) return false;

  ModelInstance instance;
  instance.data = model;
  instance.hasUserMatrix.assign(model->frames.size(), 0);
  instance.userMatrix.assign(model->frames.size(), MatIdentity());

  // The rest pose, then each animation half way through, alone, as the actors play them.
  std::vector<Mat4> worlds;
  modelFrameWorlds(instance, worlds);
  // At most eight animations are posed, which bounds the time spent on one input.
  for (size_t a = 0; a < model->animations.size() && a < 8; ++a) {
    Attachment at;
    at.used = true;
    at.animation = static_cast<int32_t>(a);
    at.time = model->animations[a].totalTime * 0.5f;
    at.source = model;
    // -1 means that no track drives the frame. With three frames and tracks for frames 2 and 0,
    // the table becomes {1, -1, 0}; if two tracks name the same frame, the later one wins.
    at.trackOfFrame.assign(model->frames.size(), -1);
    const std::vector<Track>& tracks = model->animations[a].tracks;
    for (size_t t = 0; t < tracks.size(); ++t) {
      const int f = tracks[t].frame;
      // Frame numbers are checked here because one outside the model would write past the table.
      if (f >= 0 && f < static_cast<int>(model->frames.size())) {
        at.trackOfFrame[f] = static_cast<int32_t>(t);
      }
    }
    instance.attachments.assign(1, at);
    modelFrameWorlds(instance, worlds);
  }

  // Collision as the game builds it for its stage, and the queries its actors make.
  std::vector<CollisionTriangle> triangles;
  if (gatherCollisionTriangles(instance, -1, triangles)) {
    std::shared_ptr<CollisionData> collision =
        buildCollisionData(std::move(triangles), 32, 8, 32, nullptr, kFuzzCollisionEntries);
    if (collision) {
      PolyHitList hits = querySphere(*collision, -1, Vec3{0, 0, 0}, 500);
      // Freed before hits is assigned again, or the first list would be lost.
      freeHitList(&hits);
      hits = queryCapsule(*collision, -1, Vec3{0, -900, 0}, Vec3{0, 700, 0}, 200);
      freeHitList(&hits);
    }
  }
  return true;
}

}  // namespace mirage::fuzz
