// drawModel: uploads each loaded model's meshes once and draws an instance at its pose.
//
// A mesh is split into parts: one per material, and a skinned part further into pieces that
// use at most kMaxBonesPerDraw bones each, every piece with its own bone palette.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/depth_order.h"
#include "platform/gfx/draw_stats.h"
#include "platform/gfx/gfx_state.h"
#include "platform/gfx/gpu_model.h"
#include "platform/gfx/model_area.h"
#include "platform/gfx/programs.h"
#include "platform/gfx/view_cull.h"
#include "platform/model/model_data.h"

namespace mirage {

namespace {

struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
  float bone[4];  // palette slots, as floats
  float weight[4];
};

// Closer than this, two triangles might give a sample depths the 24-bit depth buffer cannot
// tell apart. Its steps are widest at the far plane (about 20,400 from the eye, near plane
// 41.6): 2^-24 of the depth there is 0.6 units along the ray; 8 leaves room for the
// rasteriser's rounding of the interpolated depth.
constexpr float kTouchingDistance = 8.0f;
constexpr size_t kMostOrderedTriangles = 65536;

std::unordered_map<const ModelData*, GpuModel>& gpuModels() { return gfx().gpuModels; }

void releaseGpuModel(GpuModel& model) {
  for (GpuMesh& m : model.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
  model.meshes.clear();
}

GpuVertex toGpu(const Vertex& v, const float slot[4]) {
  GpuVertex g{};
  g.position[0] = v.position.x, g.position[1] = v.position.y, g.position[2] = v.position.z;
  g.normal[0] = v.normal.x, g.normal[1] = v.normal.y, g.normal[2] = v.normal.z;
  g.uv[0] = v.u, g.uv[1] = v.v;
  for (int i = 0; i < 4; ++i) {
    g.color[i] = v.color[i];
    g.bone[i] = slot[i];
    g.weight[i] = v.weight[i];
  }
  return g;
}

// Splits the triangles of one material into pieces of at most kMaxBonesPerDraw bones and
// appends their vertices (bone indices turned into palette slots) and indices.
void buildSkinnedParts(const Mesh& mesh, int32_t material, const std::vector<uint32_t>& tris,
                       std::vector<GpuVertex>& vertices, std::vector<uint32_t>& indices,
                       std::vector<GpuPart>& parts) {
  size_t t = 0;
  while (t < tris.size()) {
    GpuPart part;
    part.material = material;
    part.firstIndex = static_cast<GLsizei>(indices.size());
    std::map<int, int> slotOfBone;
    std::unordered_map<uint32_t, uint32_t> localOfVertex;
    for (; t < tris.size(); ++t) {
      // The bones this triangle needs that the piece does not have yet.
      std::vector<int> extra;
      for (int k = 0; k < 3; ++k) {
        const Vertex& v = mesh.vertices[mesh.indices[tris[t] * 3 + k]];
        for (int i = 0; i < kMaxBoneInfluences; ++i) {
          if (v.weight[i] <= 0 || v.bone[i] >= mesh.bones.size()) continue;
          if (!slotOfBone.count(v.bone[i]) &&
              std::find(extra.begin(), extra.end(), v.bone[i]) == extra.end())
            extra.push_back(v.bone[i]);
        }
      }
      if (slotOfBone.size() + extra.size() > static_cast<size_t>(kMaxBonesPerDraw) &&
          !slotOfBone.empty())
        break;
      for (int b : extra) {
        slotOfBone[b] = static_cast<int>(part.palette.size());
        part.palette.push_back(b);
      }
      for (int k = 0; k < 3; ++k) {
        const uint32_t source = mesh.indices[tris[t] * 3 + k];
        auto [it, added] = localOfVertex.emplace(source, static_cast<uint32_t>(vertices.size()));
        if (added) {
          const Vertex& v = mesh.vertices[source];
          float slot[4] = {0, 0, 0, 0};
          for (int i = 0; i < kMaxBoneInfluences; ++i) {
            auto s = slotOfBone.find(v.bone[i]);
            if (v.weight[i] > 0 && s != slotOfBone.end()) slot[i] = static_cast<float>(s->second);
          }
          vertices.push_back(toGpu(v, slot));
        }
        indices.push_back(it->second);
      }
    }
    part.indexCount = static_cast<GLsizei>(indices.size()) - part.firstIndex;
    parts.push_back(std::move(part));
  }
}

GpuMesh uploadMesh(const Mesh& mesh) {
  GpuMesh gpu;
  for (const Vertex& v : mesh.vertices)
    for (float c : v.color) gpu.finiteColors = gpu.finiteColors && std::isfinite(c);
  std::vector<GpuVertex> vertices;
  std::vector<uint32_t> indices;
  // Triangles by material, skipping any with an index out of range.
  std::map<int32_t, std::vector<uint32_t>> byMaterial;
  const size_t triangles = mesh.indices.size() / 3;
  for (size_t t = 0; t < triangles; ++t) {
    bool inRange = true;
    for (int k = 0; k < 3; ++k) inRange = inRange && mesh.indices[t * 3 + k] < mesh.vertices.size();
    if (!inRange) continue;
    const int32_t material = t < mesh.triangleMaterial.size() ? mesh.triangleMaterial[t] : -1;
    byMaterial[material].push_back(static_cast<uint32_t>(t));
  }
  const bool fitsOnePalette = mesh.bones.size() <= static_cast<size_t>(kMaxBonesPerDraw);
  if (!mesh.skinned() || fitsOnePalette) {
    // One palette for the whole mesh: the bone index is the palette slot.
    for (const Vertex& v : mesh.vertices) {
      float slot[4];
      for (int i = 0; i < 4; ++i)
        slot[i] = v.bone[i] < mesh.bones.size() ? static_cast<float>(v.bone[i]) : 0.0f;
      vertices.push_back(toGpu(v, slot));
    }
    std::vector<int> palette;
    for (size_t b = 0; b < mesh.bones.size(); ++b) palette.push_back(static_cast<int>(b));
    for (auto& [material, tris] : byMaterial) {
      GpuPart part;
      part.material = material;
      part.palette = palette;
      part.firstIndex = static_cast<GLsizei>(indices.size());
      for (uint32_t t : tris)
        for (int k = 0; k < 3; ++k) indices.push_back(mesh.indices[t * 3 + k]);
      part.indexCount = static_cast<GLsizei>(indices.size()) - part.firstIndex;
      gpu.parts.push_back(std::move(part));
    }
  } else {
    for (auto& [material, tris] : byMaterial)
      buildSkinnedParts(mesh, material, tris, vertices, indices, gpu.parts);
  }

  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(GpuVertex), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);  // filled by uploadIndices
  drawCounts().bytesUploaded += vertices.size() * sizeof(GpuVertex);
  constexpr GLsizei stride = sizeof(GpuVertex);
  auto attribute = [](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(GpuVertex, position));
  attribute(1, 3, offsetof(GpuVertex, normal));
  attribute(2, 2, offsetof(GpuVertex, uv));
  attribute(3, 4, offsetof(GpuVertex, color));
  attribute(4, 4, offsetof(GpuVertex, bone));
  attribute(5, 4, offsetof(GpuVertex, weight));
  glBindVertexArray(0);
  gpu.indices = std::move(indices);
  return gpu;
}

void uploadIndices(GpuMesh& gpu) {
  glBindVertexArray(gpu.vao);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.size() * sizeof(uint32_t), gpu.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  drawCounts().bytesUploaded += gpu.indices.size() * sizeof(uint32_t);
  gpu.indices.clear();
  gpu.indices.shrink_to_fit();
}

bool materialTransparent(const Material& m);

// The depth order of a model whose meshes are all still: its opaque triangles, placed by
// the frames at rest, split into pieces whose triangles are added to their mesh's indices,
// forwards and backwards.
void buildDepthOrder(const std::shared_ptr<const ModelData>& data, GpuModel& model) {
  for (const Mesh& mesh : data->meshes)
    if (mesh.skinned()) return;
  ModelInstance atRest;
  atRest.data = data;
  std::vector<Mat4> worlds;
  modelFrameWorlds(atRest, worlds);
  std::vector<OrderTriangle> triangles;
  int rank = 0;
  const Material plain;
  for (size_t m = 0; m < data->meshes.size() && m < model.meshes.size(); ++m) {
    const Mesh& mesh = data->meshes[m];
    const GpuMesh& gm = model.meshes[m];
    const bool frameKnown = mesh.frame >= 0 && static_cast<size_t>(mesh.frame) < worlds.size();
    const Mat4 world = frameKnown ? worlds[mesh.frame] : MatIdentity();
    for (size_t p = 0; p < gm.parts.size(); ++p, ++rank) {
      const GpuPart& part = gm.parts[p];
      const bool known = part.material >= 0 && static_cast<size_t>(part.material) < data->materials.size();
      if (materialTransparent(known ? data->materials[part.material] : plain)) continue;
      for (GLsizei k = 0; k < part.indexCount / 3; ++k) {
        OrderTriangle t;
        for (int c = 0; c < 3; ++c) {
          const uint32_t index = gm.indices[part.firstIndex + 3 * k + c];
          t.stored[c] = mesh.vertices[index].position;
          t.corner[c] = VecTransform(t.stored[c], world);
        }
        t.mesh = static_cast<int>(m);
        t.part = static_cast<int>(p);
        t.partRank = rank;
        t.position = static_cast<uint32_t>(k);
        t.triangle = static_cast<uint32_t>(part.firstIndex / 3 + k);
        triangles.push_back(t);
      }
    }
  }
  // The search for touching triangles is made once, but a huge model would take long over it:
  // one that large keeps its own order.
  if (triangles.size() > kMostOrderedTriangles) return;
  model.order = buildDepthOrder(triangles, kTouchingDistance);
  // Each piece's triangles (numbered as in the mesh's index list) forwards, then backwards.
  for (const OrderPiece& piece : model.order.pieces) {
    std::vector<uint32_t>& indices = model.meshes[piece.mesh].indices;
    GpuPieceRange range;
    range.count = static_cast<GLsizei>(piece.triangles.size() * 3);
    range.first = static_cast<GLsizei>(indices.size());
    for (uint32_t t : piece.triangles)
      for (int c = 0; c < 3; ++c) {
        const uint32_t index = indices[t * 3 + c];
        indices.push_back(index);
      }
    range.backwardsFirst = static_cast<GLsizei>(indices.size());
    for (auto t = piece.triangles.rbegin(); t != piece.triangles.rend(); ++t)
      for (int c = 0; c < 3; ++c) {
        const uint32_t index = indices[*t * 3 + c];
        indices.push_back(index);
      }
    model.pieceRanges.push_back(range);
  }
}

// The uploaded form of a model's data, built on first draw; entries of freed data are dropped.
GpuModel& gpuModelFor(const std::shared_ptr<const ModelData>& data) {
  auto& table = gpuModels();
  auto it = table.find(data.get());
  if (it != table.end() && it->second.data.lock() == data) return it->second;
  for (auto e = table.begin(); e != table.end();) {
    if (e->second.data.expired() || e->first == data.get()) {
      releaseGpuModel(e->second);
      e = table.erase(e);
    } else {
      ++e;
    }
  }
  GpuModel& model = table[data.get()];
  model.data = data;
  for (const Mesh& mesh : data->meshes) model.meshes.push_back(uploadMesh(mesh));
  buildDepthOrder(data, model);
  for (GpuMesh& mesh : model.meshes) uploadIndices(mesh);
  return model;
}

bool materialTransparent(const Material& m) {
  return m.diffuse[3] < 1.0f || imageHasTransparency(m.texture.get());
}

// Whether the pixel shader's highlight can add anything for this material: it is the specular
// colour times pow(facing, power), so with no power, or with a black specular colour and a
// power small enough that pow stays finite (0 * pow is then exactly 0), the matte shader draws
// the same bytes.
bool materialHighlighted(const Material& m) {
  if (!(m.power > 0.0f)) return false;
  const bool black = m.specular[0] == 0.0f && m.specular[1] == 0.0f && m.specular[2] == 0.0f;
  return !black || !(m.power <= 1e6f);
}

// Whether the lit colour of this material is exactly 1 in every channel wherever the light
// comes from: the pixel shader's sum is diffuse x vertex colour x light x facing + ambient x
// the light's ambient + emissive, capped at 1. With no diffuse colour the first term is 0 (the
// vertex colours finite), and where the emissive light is 1 or more and the ambient not below
// 0 the sum is at least 1 in any order of rounding; with no highlight on top, the pixel is the
// texture's colour.
bool materialGlows(const Material& m, bool lighting, bool finiteColors) {
  if (!lighting || !finiteColors || materialHighlighted(m)) return false;
  for (int c = 0; c < 3; ++c)
    if (!(m.diffuse[c] == 0.0f && m.ambient[c] >= 0.0f && m.emissive[c] >= 1.0f)) return false;
  return true;
}

// Binds the textures of one part: slot 0 is the material's texture (wrapping) unless user
// shaders are drawing and a texture is bound there; bound slots use the stage's addressing.
// Only the units the program samples are bound. True when slot 0 has a texture.
bool bindPartTextures(const Program& p, const Material& material) {
  const GfxState& g = gfx();
  const bool sampledOnly = drawSavings().sampledUnitsOnly;
  bool hasTexture = false;
  for (int slot = 0; slot < kShaderTextureSlots; ++slot) {
    const bool sampled = (p.sampledUnits >> slot) & 1u;
    if (sampledOnly && !sampled && slot > 0) continue;
    // Without the saving: slot 0 always, the rest whenever user shaders are drawing.
    if (!sampledOnly && slot > 0 && !g.userShaders) break;
    GLuint texture = 0;
    GLuint sampler = g.samplers[TexAddressClamp];
    if (g.userShaders && g.boundSlot[slot] != -1) {
      texture = textureOfHandle(g.boundSlot[slot]);
      if (slot < kTextureStages) sampler = g.samplers[g.addressing[slot]];
    }
    if (texture == 0 && slot == 0) {
      texture = imageTexture(material.texture.get());
      sampler = g.modelSampler;
    }
    if (slot == 0) hasTexture = texture != 0;
    if (sampledOnly && !sampled) continue;
    glActiveTexture(GL_TEXTURE0 + slot);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : g.whiteTexture);
    glBindSampler(slot, sampler);
    ++drawCounts().textureBinds;
  }
  glActiveTexture(GL_TEXTURE0);
  return hasTexture;
}

// The matrices of a part's palette slots at the instance's current pose.
void paletteAtPose(const Mesh& mesh, const GpuPart& part, const std::vector<Mat4>& worlds,
                   const Mat4& meshWorld, std::vector<Mat4>& palette) {
  palette.clear();
  for (int b : part.palette) {
    const Bone& bone = mesh.bones[b];
    const bool boneKnown = bone.frame >= 0 && static_cast<size_t>(bone.frame) < worlds.size();
    // A bone without a frame keeps its vertices with the mesh's own frame.
    palette.push_back(boneKnown ? MatMultiply(bone.offset, worlds[bone.frame]) : meshWorld);
  }
  if (palette.empty()) palette.push_back(meshWorld);
}

// What the program in use last received for the model being drawn: a program, a mesh and a
// bone palette. Uniforms stay with a program, so a part needs new ones only when one changes.
struct SentToProgram {
  const Program* program = nullptr;
  size_t mesh = SIZE_MAX;
  const std::vector<int>* palette = nullptr;
};

void useProgram(const Program& p, SentToProgram& sent) {
  if (sent.program == &p) return;
  glUseProgram(p.program);
  setFrameUniforms(p);
  ++drawCounts().programSwitches;
  sent = SentToProgram{&p};
}

}  // namespace

void releaseGpuModels() {
  for (auto& [data, model] : gpuModels()) releaseGpuModel(model);
  gpuModels().clear();
}

}  // namespace mirage

int drawModel(int model) {
  using namespace mirage;
  const GfxState& g = gfx();
  ModelInstance* instance = modelFromHandle(model);
  if (!g.ready || !instance || !instance->data) return -1;
  if (instance->opacity <= 0) return 0;
  const ModelData& data = *instance->data;
  GpuModel& gpu = gpuModelFor(instance->data);

  std::vector<Mat4>& worlds = gfx().kept.frameWorlds;
  modelFrameWorlds(*instance, worlds);
  const Mat4 placement = modelPlacement(*instance);
  std::vector<Mat4>& palette = gfx().kept.palette;

  // A faded model covers what is behind it by its opacity, every mesh alike, and hides
  // nothing drawn after it.
  const bool faded = instance->opacity < 1;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(faded ? GL_FALSE : GL_TRUE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (faded) {
    glBlendColor(0, 0, 0, instance->opacity);
    glBlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, GL_ONE,
                        GL_ONE_MINUS_CONSTANT_ALPHA);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }

  const bool palettePerModel = drawSavings().palettePerModel;
  DrawCounts& counts = drawCounts();
  SentToProgram sent;
  const Material plain;
  size_t boundMesh = SIZE_MAX;
  // Everything a part's triangles need before they are drawn: its mesh's vertices, the program,
  // the mesh's placement or bone palette, the material and its textures.
  auto prepare = [&](size_t m, const GpuPart& part, const Material& mat) {
    const Mesh& mesh = data.meshes[m];
    if (boundMesh != m) glBindVertexArray(gpu.meshes[m].vao);
    boundMesh = m;
    const bool frameKnown = mesh.frame >= 0 && static_cast<size_t>(mesh.frame) < worlds.size();
    const Mat4 meshWorld = frameKnown ? worlds[mesh.frame] : placement;
    const PixelKind kind = materialHighlighted(mat)                                ? PixelKind::Highlighted
                           : materialGlows(mat, g.lighting, gpu.meshes[m].finiteColors) ? PixelKind::Glowing
                                                                                         : PixelKind::Matte;
    const Program& p = modelProgram(mesh.skinned(), kind);
    counts.glowingParts += kind == PixelKind::Glowing && drawSavings().glowingWithoutLight;
    useProgram(p, sent);
    // The mesh's placement (or bone palette): again only when the program, the mesh or the
    // palette has changed since the last part, unless that saving is off.
    const bool samePlacement = palettePerModel && sent.mesh == m &&
                               (!mesh.skinned() || *sent.palette == part.palette);
    if (!samePlacement) {
      if (mesh.skinned()) {
        paletteAtPose(mesh, part, worlds, meshWorld, palette);
        const Mat4 identity = MatIdentity();
        glUniformMatrix4fv(p.world, 1, GL_FALSE, &identity.m[0][0]);
        glUniformMatrix4fv(p.bones, static_cast<GLsizei>(palette.size()), GL_FALSE,
                           &palette[0].m[0][0]);
        glUniform1i(p.skinned, 1);
        counts.bytesUploaded += (1 + palette.size()) * sizeof(Mat4) + sizeof(int);
        ++counts.palettes;
      } else {
        glUniformMatrix4fv(p.world, 1, GL_FALSE, &meshWorld.m[0][0]);
        glUniform1i(p.skinned, 0);
        counts.bytesUploaded += sizeof(Mat4) + sizeof(int);
      }
      sent.mesh = m;
      sent.palette = &part.palette;
    }
    glUniform4fv(p.diffuse, 1, mat.diffuse);
    glUniform3fv(p.ambient, 1, mat.ambient);
    glUniform3fv(p.specular, 1, mat.specular);
    glUniform3fv(p.emissive, 1, mat.emissive);
    glUniform1f(p.power, mat.power);
    glUniform1i(p.hasTexture, bindPartTextures(p, mat) ? 1 : 0);
    counts.bytesUploaded += sizeof(mat.diffuse) + 3 * sizeof(Vec3) + sizeof(float) + sizeof(int);
  };
  auto drawIndices = [&](GLsizei first, GLsizei count) {
    if (!gfxRasterising()) return;
    ++counts.draws;
    counts.triangles += static_cast<uint64_t>(count / 3);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
  };
  auto materialOf = [&](const GpuPart& part) -> const Material& {
    const bool known = part.material >= 0 && static_cast<size_t>(part.material) < data.materials.size();
    return known ? data.materials[part.material] : plain;
  };
  // The opaque triangles nearest first, where the model holds still and the target's depth
  // holds only the clear: nothing drawn before could tie with them.
  std::vector<PlannedDraw>& plan = gfx().kept.plan;
  const bool still = std::none_of(instance->attachments.begin(), instance->attachments.end(),
                                  [](const Attachment& a) { return a.used; }) &&
                     std::find(instance->hasUserMatrix.begin(), instance->hasUserMatrix.end(), 1) ==
                         instance->hasUserMatrix.end();
  bool nearestFirst = false;
  if (drawSavings().nearestFirst && !gpu.order.pieces.empty() && still && !faded && !g.userShaders &&
      targetDepthCleared()) {
    // The eye in the model's own space (its placement turns and moves it, nothing more).
    const Vec3 d = VecSub(g.eye, Vec3{placement.m[3][0], placement.m[3][1], placement.m[3][2]});
    const Vec3 eye{d.x * placement.m[0][0] + d.y * placement.m[0][1] + d.z * placement.m[0][2],
                   d.x * placement.m[1][0] + d.y * placement.m[1][1] + d.z * placement.m[1][2],
                   d.x * placement.m[2][0] + d.y * placement.m[2][1] + d.z * placement.m[2][2]};
    // Within a hundredth of the far plane a sample could round to the cleared depth.
    nearestFirst = planDepthOrder(gpu.order, eye, 0.99f * farPlaneForTarget(g.targetHeight),
                                  &gfx().kept.planning, &plan);
  }
  if (nearestFirst) ++counts.nearestFirstDraws;
  // Only the rectangle the caller uses is drawn: the rasteriser then covers and shades no
  // pixel outside it, and the pieces wholly outside it are not sent.
  const ModelArea area = modelAreaInUse();
  if (area.limited) {
    ++counts.modelDrawsWithinArea;
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.scissor[0], area.scissor[1], area.scissor[2], area.scissor[3]);
  }
  for (int pass = 0; pass < 2; ++pass) {
    const bool transparentPass = pass == 1;
    if (transparentPass || faded)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    if (!transparentPass && nearestFirst) {
      // A piece out of view gives no sample, so leaving it out changes nothing for the rest.
      const bool inViewOnly = drawSavings().piecesInViewOnly;
      const Mat4 toClip = MatMultiply(MatMultiply(MatMultiply(placement, g.view), g.projection), area.toArea);
      const GpuPart* prepared = nullptr;
      for (const PlannedDraw& d : plan) {
        const OrderPiece& piece = gpu.order.pieces[d.piece];
        if (inViewOnly && boxOutsideView(piece.low, piece.high, toClip)) {
          ++counts.piecesOutsideView;
          continue;
        }
        const GpuPart& part = gpu.meshes[piece.mesh].parts[piece.part];
        if (prepared != &part) prepare(piece.mesh, part, materialOf(part));
        prepared = &part;
        glDepthFunc(d.backwards ? GL_LESS : GL_LEQUAL);
        const GpuPieceRange& range = gpu.pieceRanges[d.piece];
        drawIndices(d.backwards ? range.backwardsFirst : range.first, range.count);
      }
      glDepthFunc(GL_LEQUAL);
      continue;
    }
    for (size_t m = 0; m < data.meshes.size() && m < gpu.meshes.size(); ++m) {
      for (const GpuPart& part : gpu.meshes[m].parts) {
        const Material& mat = materialOf(part);
        if (materialTransparent(mat) != transparentPass) continue;
        prepare(m, part, mat);
        drawIndices(part.firstIndex, part.indexCount);
      }
    }
  }
  if (!faded) setTargetDepthCleared(false);
  if (area.limited) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  return 0;
}
