/*
 * Builds a line-by-line text summary of a loaded model. Totals over all meshes and the distinct
 * textures are gathered before their lines are added, and names pass through printable() on the
 * way out.
 */
#include "model_summary.h"

#include <cstdio>
#include <set>

#include "tools/common/printable.h"

namespace mirage {

namespace {
// Names are printed as they are, but for bytes a terminal would act on (shown as \xHH); an
// unnamed frame or animation shows as "".
std::string shown(const std::string& name) {
  return name.empty() ? "\"\"" : toolcli::printable(name);
}
}  // namespace

std::string modelSummary(const ModelData& model) {
  std::string out;
  char buf[64];
  auto line = [&](const std::string& s) { out += s + "\n"; };
  line("frames " + std::to_string(model.frames.size()));
  for (size_t i = 0; i < model.frames.size(); ++i)
    line("frame " + std::to_string(i) + " " + shown(model.frames[i].name) + " parent " +
         std::to_string(model.frames[i].parent));
  line("meshes " + std::to_string(model.meshes.size()));
  size_t triangles = 0, bones = 0;
  for (const Mesh& m : model.meshes) {
    triangles += m.indices.size() / 3;
    // Implicit bones are left out, and a bone is counted again for each mesh that lists it.
    for (const Bone& b : m.bones) bones += b.implicit ? 0 : 1;
  }
  line("triangles " + std::to_string(triangles));
  line("materials " + std::to_string(model.materials.size()));
  std::set<std::string> seen;
  // Kept apart because the count of textures must be printed first and is known only after the
  // loop.
  std::string textures;
  for (const Material& m : model.materials) {
    // Empty names are skipped before the insert, so they never count. For a repeated name, the
    // first material decides between loaded and missing.
    if (m.textureName.empty() || !seen.insert(m.textureName).second) continue;
    textures += "texture " + toolcli::printable(m.textureName) + (m.texture ? " loaded" : " missing") + "\n";
  }
  line("textures " + std::to_string(seen.size()));
  out += textures;
  line("bones " + std::to_string(bones));
  line("animations " + std::to_string(model.animations.size()));
  for (size_t i = 0; i < model.animations.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%g", model.animations[i].totalTime);
    line("animation " + std::to_string(i) + " " + shown(model.animations[i].name) + " total " +
         buf);
  }
  return out;
}

}  // namespace mirage
