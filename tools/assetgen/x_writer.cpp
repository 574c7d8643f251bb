/*
 * Turns an XModel into the text of a .x file. formatXFile writes the header, then each root frame;
 * writeFrame recurses into the children, and writeMesh nests the mesh, its materials and its skin
 * inside the frame the mesh names. Animation sets come after the frames and refer to them by name.
 * Everything is appended in file order to one Out buffer, so the order of the calls is the layout
 * of the file. Indices in the model are used as they stand, so the caller must supply valid ones.
 */
#include "x_writer.h"

#include <cstdio>
#include <set>

namespace assetgen {
namespace {

class Out {
 public:
  // Each indent level is two spaces, so indent 3 puts six spaces before the text.
  void line(int indent, const std::string& text) {
    text_.append(static_cast<size_t>(indent) * 2, ' ');
    text_ += text;
    text_ += '\n';
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// Fixed notation with six decimals. Magnitudes under 5e-7 would print as zero but keep their sign,
// so -0.0000003 is set to 0 first and gives 0.000000.
std::string num(double v) {
  char buf[32];
  if (std::fabs(v) < 5e-7) v = 0;  // no "-0.000000"
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// Row-major, row vectors, translation in the fourth row.
std::string translationMatrix(V3 t) {
  return "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
         "0.000000,0.000000,1.000000,0.000000," +
         num(t.x) + "," + num(t.y) + "," + num(t.z) + ",1.000000;;";
}

void writeFrame(Out& out, const XModel& model, int index, int indent);

// Vertices keep their model order in the positions, normals, texture coordinates and skin lists,
// because the faces and the SkinWeights refer to them by number.
void writeMesh(Out& out, const XModel& model, int indent) {
  const XMesh& mesh = model.mesh;
  const int vertexCount = static_cast<int>(mesh.vertices.size());
  // Whole triangles only: one or two indices left over at the end are dropped by the division.
  const int triangleCount = static_cast<int>(mesh.indices.size() / 3);
  out.line(indent, "Mesh " + mesh.name + " {");
  out.line(indent + 1, std::to_string(vertexCount) + ";");
  for (int i = 0; i < vertexCount; ++i) {
    V3 p = mesh.vertices[i].position;
    // The coordinates each end in a semicolon, then a comma follows if another vertex comes and a
    // second semicolon closes the list after the last.
    out.line(indent + 1,
             num(p.x) + ";" + num(p.y) + ";" + num(p.z) + ";" + (i + 1 < vertexCount ? "," : ";"));
  }
  // Written twice, at different depths: MeshNormals needs a face list of its own, and since there
  // is one normal per vertex, the same indices serve for both.
  auto faces = [&](int ind) {
    out.line(ind, std::to_string(triangleCount) + ";");
    for (int t = 0; t < triangleCount; ++t) {
      out.line(ind, "3;" + std::to_string(mesh.indices[t * 3]) + "," +
                        std::to_string(mesh.indices[t * 3 + 1]) + "," +
                        std::to_string(mesh.indices[t * 3 + 2]) +
                        (t + 1 < triangleCount ? ";," : ";;"));
    }
  };
  faces(indent + 1);

  out.line(indent + 1, "MeshNormals {");
  out.line(indent + 2, std::to_string(vertexCount) + ";");
  for (int i = 0; i < vertexCount; ++i) {
    V3 n = mesh.vertices[i].normal;
    out.line(indent + 2,
             num(n.x) + ";" + num(n.y) + ";" + num(n.z) + ";" + (i + 1 < vertexCount ? "," : ";"));
  }
  faces(indent + 2);
  out.line(indent + 1, "}");

  out.line(indent + 1, "MeshTextureCoords {");
  out.line(indent + 2, std::to_string(vertexCount) + ";");
  for (int i = 0; i < vertexCount; ++i) {
    out.line(indent + 2, num(mesh.vertices[i].u) + ";" + num(mesh.vertices[i].v) + ";" +
                             (i + 1 < vertexCount ? "," : ";"));
  }
  out.line(indent + 1, "}");

  out.line(indent + 1, "MeshMaterialList {");
  out.line(indent + 2, std::to_string(model.materials.size()) + ";");
  out.line(indent + 2, std::to_string(triangleCount) + ";");
  // triangleMaterial must hold an entry for each triangle, and each value is a position in
  // model.materials, which is written below in the same order.
  for (int t = 0; t < triangleCount; ++t) {
    out.line(indent + 2,
             std::to_string(mesh.triangleMaterial[t]) + (t + 1 < triangleCount ? "," : ";"));
  }
  for (const XMaterial& m : model.materials) {
    out.line(indent + 2, "Material " + m.name + " {");
    out.line(indent + 3, num(m.rgba[0]) + ";" + num(m.rgba[1]) + ";" + num(m.rgba[2]) + ";" +
                             num(m.rgba[3]) + ";;");
    out.line(indent + 3, num(m.power) + ";");
    out.line(indent + 3,
             num(m.specular[0]) + ";" + num(m.specular[1]) + ";" + num(m.specular[2]) + ";;");
    out.line(indent + 3,
             num(m.emissive[0]) + ";" + num(m.emissive[1]) + ";" + num(m.emissive[2]) + ";;");
    if (!m.texture.empty()) out.line(indent + 3, "TextureFilename { " + quoted(m.texture) + "; }");
    out.line(indent + 2, "}");
  }
  out.line(indent + 1, "}");

  // Skin: one SkinWeights per frame that some vertex depends on.
  std::vector<std::vector<std::pair<int, double>>> perBone(model.frames.size());
  int maxPerVertex = 0;
  // Turns the per-vertex influences round into one list of (vertex, weight) per frame, with
  // vertices ascending. Every bone[k] in use must be a valid frame index.
  for (int i = 0; i < vertexCount; ++i) {
    const XVertex& v = mesh.vertices[i];
    maxPerVertex = std::max(maxPerVertex, v.influences);
    for (int k = 0; k < v.influences; ++k) perBone[v.bone[k]].push_back({i, v.weight[k]});
  }
  int maxPerFace = 0;
  for (int t = 0; t < triangleCount; ++t) {
    // A set, so that a bone shared by several corners counts once: corners on bones {1, 2}, {2, 3}
    // and {2} give 3, not 5.
    std::set<int> bones;
    for (int c = 0; c < 3; ++c) {
      const XVertex& v = mesh.vertices[mesh.indices[t * 3 + c]];
      for (int k = 0; k < v.influences; ++k) bones.insert(v.bone[k]);
    }
    maxPerFace = std::max(maxPerFace, static_cast<int>(bones.size()));
  }
  // Must agree with the SkinWeights blocks written below, which skip the same empty lists.
  int boneCount = 0;
  for (const auto& list : perBone) boneCount += list.empty() ? 0 : 1;
  out.line(indent + 1, "XSkinMeshHeader {");
  out.line(indent + 2, std::to_string(maxPerVertex) + ";");
  out.line(indent + 2, std::to_string(maxPerFace) + ";");
  out.line(indent + 2, std::to_string(boneCount) + ";");
  out.line(indent + 1, "}");

  std::vector<V3> world = bindWorldPositions(model.frames);
  for (size_t b = 0; b < perBone.size(); ++b) {
    const auto& list = perBone[b];
    if (list.empty()) continue;
    out.line(indent + 1, "SkinWeights {");
    out.line(indent + 2, quoted(model.frames[b].name) + ";");
    out.line(indent + 2, std::to_string(list.size()) + ";");
    std::string indices, weights;
    for (size_t k = 0; k < list.size(); ++k) {
      const char* sep = k + 1 < list.size() ? "," : ";";
      indices += std::to_string(list[k].first) + sep;
      weights += num(list[k].second) + sep;
      // Flushes after 16 indices and again at the end of the list, so 20 vertices give a line of
      // 16 and a line of 4.
      if (k % 16 == 15 || k + 1 == list.size()) {
        out.line(indent + 2, indices);
        indices.clear();
      }
    }
    // A cut falls only after a comma, so no number is split. With weights such as 0.500000, nine
    // characters with the comma, position 150 lies inside the seventeenth, and the line grows to
    // 153 characters.
    for (size_t start = 0; start < weights.size();) {
      // Break the weight list into lines of a reasonable length.
      size_t end = std::min(weights.size(), start + 150);
      while (end < weights.size() && weights[end - 1] != ',') ++end;
      out.line(indent + 2, weights.substr(start, end - start));
      start = end;
    }
    // The inverse of a pure translation is its negation: a bone at (0, 2, 0) in the world gets the
    // fourth row 0, -2, 0, 1.
    V3 p = world[b];
    out.line(indent + 2, translationMatrix(p * -1.0));
    out.line(indent + 1, "}");
  }
  out.line(indent, "}");
}

// Children are found by scanning all frames for this parent, so siblings appear in index order.
// The recursion ends because a parent's index is lower than its child's.
void writeFrame(Out& out, const XModel& model, int index, int indent) {
  const XFrame& f = model.frames[index];
  out.line(indent, "Frame " + f.name + " {");
  out.line(indent + 1, "FrameTransformMatrix {");
  out.line(indent + 2, translationMatrix(f.offset));
  out.line(indent + 1, "}");
  // The mesh is written only where its frame index matches, ahead of that frame's children.
  if (model.mesh.frame == index) writeMesh(out, model, indent + 1);
  for (size_t c = 0; c < model.frames.size(); ++c) {
    if (model.frames[c].parent == index) writeFrame(out, model, static_cast<int>(c), indent + 1);
  }
  out.line(indent, "}");
}

}  // namespace

// One pass is enough because a parent comes before its children, so its sum is already complete. A
// root at (0, 1, 0) with a child offset of (0, 2, 0) puts the child at (0, 3, 0).
std::vector<V3> bindWorldPositions(const std::vector<XFrame>& frames) {
  std::vector<V3> world(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    world[i] = frames[i].offset;
    if (frames[i].parent >= 0) world[i] = world[i] + world[frames[i].parent];
  }
  return world;
}

std::string formatXFile(const XModel& model) {
  Out out;
  out.line(0, "xof 0303txt 0032");
  out.line(0, "// Written by mirage-assetgen.");
  out.line(0, "");
  for (size_t i = 0; i < model.frames.size(); ++i) {
    if (model.frames[i].parent < 0) writeFrame(out, model, static_cast<int>(i), 0);
  }
  out.line(0, "");
  if (model.ticksPerSecond > 0) {
    out.line(0, "AnimTicksPerSecond {");
    out.line(1, std::to_string(model.ticksPerSecond) + ";");
    out.line(0, "}");
    out.line(0, "");
  }
  for (const XAnimationSet& set : model.animationSets) {
    out.line(0, "AnimationSet " + set.name + " {");
    for (const XTrack& track : set.tracks) {
      out.line(1, "Animation {");
      // A reference by name, so it must match the name written in the Frame block exactly;
      // track.frame must be a valid index.
      out.line(2, "{ " + model.frames[track.frame].name + " }");
      if (!track.rotation.empty()) {
        // The file's quaternion, read as a matrix for row vectors, is the conjugate's matrix:
        // write the conjugate of the rotation meant.
        out.line(2, "AnimationKey {");
        // Key type 0 carries rotations as four values, w first; type 2 below carries positions as
        // three. A track without keys of a kind gets no block for it.
        out.line(3, "0;");
        out.line(3, std::to_string(track.rotation.size()) + ";");
        for (size_t k = 0; k < track.rotation.size(); ++k) {
          Quat q = conjugate(track.rotation[k].rotation);
          out.line(3, std::to_string(track.rotation[k].time) + ";4;" + num(q.w) + "," + num(q.x) +
                          "," + num(q.y) + "," + num(q.z) + ";;" +
                          (k + 1 < track.rotation.size() ? "," : ";"));
        }
        out.line(2, "}");
      }
      if (!track.position.empty()) {
        out.line(2, "AnimationKey {");
        out.line(3, "2;");
        out.line(3, std::to_string(track.position.size()) + ";");
        for (size_t k = 0; k < track.position.size(); ++k) {
          V3 p = track.position[k].position;
          out.line(3, std::to_string(track.position[k].time) + ";3;" + num(p.x) + "," + num(p.y) +
                          "," + num(p.z) + ";;" + (k + 1 < track.position.size() ? "," : ";"));
        }
        out.line(2, "}");
      }
      out.line(1, "}");
    }
    out.line(0, "}");
  }
  // text() returns a reference, so without the move the whole buffer would be copied.
  return std::move(out.text());
}

}  // namespace assetgen
