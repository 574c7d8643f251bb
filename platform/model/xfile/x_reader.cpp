/*
 * Parses a .x file into a ModelData. readXFile checks the header, inflates a compressed body and
 * hands the bytes to a Lexer, from which Reader pulls tokens by recursive descent. Frames,
 * materials and animations go into the model as they are read, while meshes and the frame names of
 * tracks wait in lists. finish() settles these after the last token, because a name may be used
 * before the object that carries it appears. Errors leave the parser as XError and become the
 * *error text in readXFile.
 */
#include "platform/model/xfile/x_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/model/mesh_build.h"
#include "platform/model/transform.h"
#include "platform/model/xfile/x_inflate.h"
#include "platform/model/xfile/x_mesh.h"
#include "platform/model/xfile/x_tokens.h"

namespace mirage::xfile {

namespace {

// Bounds the recursion of frame() and the other readers that hold a Nest, so a deeply nested file
// ends in an error and not in a stack overflow.
constexpr int kMaxNesting = 200;

// A number as a message shows it; an index far beyond any integer type still prints.
std::string numberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

// Compares type names without regard to case, so "FRAME" and "Frame" are the same type.
bool sameName(std::string_view a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A track whose frame is still known by name only. It is held by indices because the animation and
// track vectors may move their elements as they grow.
struct PendingTrack {
  size_t animation;
  size_t track;
  std::string frameName;
};

class Reader {
 public:
  Reader(Lexer& lex, ModelData& model) : lex_(lex), model_(model) {}

  void run() {
    for (;;) {
      Token t = lex_.next();
      switch (t.kind) {
        case TokenKind::End:
          finish();
          return;
        case TokenKind::Template:
          skipTemplate();
          break;
        case TokenKind::Name:
          topLevelObject(t);
          break;
        case TokenKind::Separator:
          break;  // stray separators between objects
        default:
          lex_.fail(t.where, "expected an object or a template");
      }
    }
  }

 private:
  // ---- token helpers ----

  double number(const char* what) {
    for (;;) {
      const Token& t = lex_.peek();
      if (t.kind == TokenKind::Separator) {
        lex_.next();
        continue;
      }
      if (t.kind != TokenKind::Number)
        lex_.fail(t.where, std::string("expected a number in ") + what);
      return lex_.next().number;
    }
  }

  float real(const char* what) { return static_cast<float>(number(what)); }

  // A count that must be a whole number and that the rest of the data can hold:
  // `perItem` numbers follow for each counted item.
  uint32_t count(const char* what, size_t perItem) {
    // The position is taken before the number is consumed, so the message points at the count
    // itself.
    const size_t where = lex_.peek().where;
    const double v = number(what);
    // The comparison with floor also rejects NaN, and the upper bound keeps the conversion to 32
    // bits exact.
    if (v < 0 || v != std::floor(v) || v > 4294967295.0)
      lex_.fail(where, std::string("bad count in ") + what);
    const uint64_t n = static_cast<uint64_t>(v);
    // Callers size their vectors from the result, so this test has to come before any allocation.
    // A count of 1000 vertices at 3 numbers each is refused if fewer than 3000 numbers can follow.
    // The product is formed in 64 bits and cannot wrap for the small perItem values used here.
    if (n * std::max<size_t>(perItem, 1) > lex_.maxNumbersLeft())
      lex_.fail(where, std::string(what) + " count " + std::to_string(n) +
                           " exceeds the data left in the file");
    return static_cast<uint32_t>(n);
  }

  // Reads a zero-based index below `limit`. With a limit of 8, 7 passes and 8 fails; with a limit
  // of 0 every index fails. Later code uses the stored indices without testing them again.
  uint32_t index(const char* what, uint32_t limit) {
    const size_t where = lex_.peek().where;
    const double v = number(what);
    if (v < 0 || v != std::floor(v) || v >= limit)
      lex_.fail(where, std::string(what) + " " + numberText(v) + " out of range (" +
                           std::to_string(limit) + ")");
    return static_cast<uint32_t>(v);
  }

  std::string string(const char* what) {
    for (;;) {
      const Token& t = lex_.peek();
      if (t.kind == TokenKind::Separator) {
        lex_.next();
        continue;
      }
      // A bare name is accepted where a quoted string is expected.
      if (t.kind != TokenKind::String && t.kind != TokenKind::Name)
        lex_.fail(t.where, std::string("expected a string in ") + what);
      return std::string(lex_.next().text);
    }
  }

  Mat4 matrix(const char* what) {
    Mat4 m;
    // Reads 16 numbers row by row, the order in which the cells are stored, so no transposition is
    // needed.
    for (auto& row : m.m)
      for (float& v : row) v = real(what);
    return m;
  }

  // After an object's type: optional name, '{', optional GUID. Returns the name.
  std::string open(const Token& type) {
    std::string name;
    // The name is optional, and an object without one yields an empty string.
    if (lex_.peek().kind == TokenKind::Name || lex_.peek().kind == TokenKind::String)
      name = lex_.next().text;
    const Token o = lex_.next();
    if (o.kind != TokenKind::Open)
      lex_.fail(o.where, "expected '{' after " + std::string(type.text));
    if (lex_.peek().kind == TokenKind::Guid) lex_.next();
    return name;
  }

  // Skips to the brace that closes an object whose '{' has been read.
  void skipBody(std::string_view type) {
    // Counts braces instead of recursing, so skipped objects may nest to any depth without using
    // the stack or the nesting limit.
    int depth = 1;
    while (depth > 0) {
      const Token t = lex_.next();
      if (t.kind == TokenKind::Open) ++depth;
      if (t.kind == TokenKind::Close) --depth;
      if (t.kind == TokenKind::End)
        lex_.fail(t.where, "unexpected end of file inside " + std::string(type));
    }
  }

  void skipTemplate() {
    const Token name = lex_.next();
    const Token o = lex_.next();
    if (name.kind != TokenKind::Name || o.kind != TokenKind::Open)
      lex_.fail(name.where, "malformed template declaration");
    skipBody("template " + std::string(name.text));
  }

  // The rest of an object after its own members: child objects go to `child(typeToken)`,
  // which reads them whole; references ({ name } or a bare name) to `ref(name)`.
  template <typename Child, typename Ref>
  void rest(std::string_view type, Child&& child, Ref&& ref) {
    // Each pass starts at the level of the object being read. `child` must therefore consume its
    // object up to and including the closing brace, or that brace would end this loop too early.
    for (;;) {
      Token t = lex_.next();
      switch (t.kind) {
        case TokenKind::Close:
          return;
        case TokenKind::End:
          lex_.fail(t.where, "unexpected end of file inside " + std::string(type));
        case TokenKind::Open: {
          std::string name;
          for (;;) {
            const Token r = lex_.next();
            if (r.kind == TokenKind::Close) break;
            // Other tokens inside the braces, such as a GUID after the name, are passed over; if
            // several names appear the last one counts.
            if (r.kind == TokenKind::Name || r.kind == TokenKind::String) name = r.text;
            if (r.kind == TokenKind::End || r.kind == TokenKind::Open)
              lex_.fail(r.where, "malformed reference in " + std::string(type));
          }
          ref(name);
          break;
        }
        case TokenKind::Name: {
          // One token of lookahead tells the two uses of a name apart: before '{', another name or
          // a string it is the type of a child object, otherwise it is a reference.
          const TokenKind k = lex_.peek().kind;
          if (k == TokenKind::Open || k == TokenKind::Name || k == TokenKind::String)
            child(t);
          else
            ref(std::string(t.text));
          break;
        }
        case TokenKind::Template:
          skipTemplate();
          break;
        default:
          break;  // stray data or separators: real files have them
      }
    }
  }

  void skipObject(const Token& type) {
    open(type);
    skipBody(type.text);
  }

  // Counts nesting for as long as it is in scope, so every way out of a reader, an exception
  // included, gives the level back once the guard has been constructed.
  struct Nest {
    Nest(Reader& r, size_t where) : r_(r) {
      if (++r_.depth_ > kMaxNesting) r_.lex_.fail(where, "objects nested too deeply");
    }
    ~Nest() { --r_.depth_; }
    Reader& r_;
  };

  // ---- objects ----

  void topLevelObject(const Token& type) {
    if (sameName(type.text, "Frame")) {
      frame(type, -1);
    } else if (sameName(type.text, "Mesh")) {
      // A mesh outside any frame gets a root frame of its own: every mesh has a frame.
      Frame f;
      model_.frames.push_back(f);
      const int32_t index = static_cast<int32_t>(model_.frames.size() - 1);
      // mesh() appends one entry to meshes_, so this index is where the new mesh will be found,
      // and its name can be passed on to the frame.
      const size_t before = meshes_.size();
      mesh(type, index);
      model_.frames[index].name = meshes_[before].name;
    } else if (sameName(type.text, "Material")) {
      const std::string name = open(type);
      const int32_t m = material(type);
      // The first material of a name keeps it; a later one is still added to the model but cannot
      // be reached by name.
      if (!name.empty() && !namedMaterials_.count(name)) namedMaterials_[name] = m;
    } else if (sameName(type.text, "AnimationSet")) {
      animationSet(type);
    } else if (sameName(type.text, "AnimTicksPerSecond")) {
      open(type);
      const float tps = real("AnimTicksPerSecond");
      // 0 stands for not yet set, so the first positive value in the file wins.
      if (model_.ticksPerSecond == 0 && tps > 0) model_.ticksPerSecond = tps;
      rest(
          type.text, [&](const Token& c) { skipObject(c); }, [](const std::string&) {});
    } else {
      skipObject(type);
    }
  }

  void frame(const Token& type, int32_t parent) {
    Nest nest(*this, type.where);
    const std::string name = open(type);
    const int32_t index = static_cast<int32_t>(model_.frames.size());
    Frame f;
    f.name = name;
    f.parent = parent;
    // The frame is added before its children are read, so a parent has a smaller index than its
    // children. modelFrameWorlds depends on that order.
    model_.frames.push_back(f);
    rest(
        type.text,
        [&](const Token& c) {
          if (sameName(c.text, "FrameTransformMatrix")) {
            open(c);
            // Goes through the index, not a reference, since child frames read in between may make
            // the vector reallocate.
            model_.frames[index].local = matrix("FrameTransformMatrix");
            rest(
                c.text, [&](const Token& cc) { skipObject(cc); }, [](const std::string&) {});
          } else if (sameName(c.text, "Frame")) {
            frame(c, index);
          } else if (sameName(c.text, "Mesh")) {
            mesh(c, index);
          } else {
            skipObject(c);
          }
        },
        [](const std::string&) {});
  }

  void mesh(const Token& type, int32_t frameIndex) {
    Nest nest(*this, type.where);
    RawMesh m;
    m.name = open(type);
    m.frame = frameIndex;
    m.line = type.where;
    const uint32_t nv = count("Mesh vertices", 3);
    m.positions.resize(nv);
    // The braces matter: a braced list is evaluated left to right, which keeps x, y, z in file
    // order.
    for (Vec3& p : m.positions) p = Vec3{real("Mesh"), real("Mesh"), real("Mesh")};
    const uint32_t nf = count("Mesh faces", 1);
    m.faceStart.reserve(nf + 1);
    // Faces are stored end to end in one list. A quad followed by a triangle gives faceStart 0, 4,
    // 7 and seven entries in faceIndex.
    for (uint32_t f = 0; f < nf; ++f) {
      const uint32_t n = count("Mesh face", 1);
      for (uint32_t k = 0; k < n; ++k) m.faceIndex.push_back(index("face vertex index", nv));
      m.faceStart.push_back(static_cast<uint32_t>(m.faceIndex.size()));
    }
    PerVertexLists lists;
    rest(
        type.text,
        [&](const Token& c) {
          Nest inner(*this, c.where);
          if (sameName(c.text, "MeshNormals"))
            meshNormals(c, m);
          else if (sameName(c.text, "MeshTextureCoords"))
            textureCoords(c, lists);
          else if (sameName(c.text, "MeshVertexColors"))
            vertexColors(c, m, lists);
          else if (sameName(c.text, "MeshMaterialList"))
            materialList(c, m, lists);
          else if (sameName(c.text, "SkinWeights"))
            skinWeights(c, m);
          else
            skipObject(c);
        },
        [](const std::string&) {});
    // Must wait until all children are read, and must precede the move of m into meshes_.
    spreadOverTheMesh(lists, m);
    meshes_.push_back(std::move(m));
  }

  // What a mesh's texture coordinate, vertex colour and material list children gave, as they
  // gave it. The last child of each kind wins; it is spread over every vertex and face once,
  // when the mesh ends, so many small children cost what they hold, not a pass over the whole
  // mesh each.
  struct PerVertexLists {
    bool hasUv = false;
    std::vector<float> uv;  // u, v of the first vertices
    bool hasColors = false;
    std::vector<uint32_t> colorVertex;
    std::vector<float> color;  // r, g, b, a per entry of colorVertex
    bool hasSlots = false;
    std::vector<uint32_t> slots;  // per face; a short list repeats its last index
  };

  void spreadOverTheMesh(PerVertexLists& lists, RawMesh& m) {
    const size_t vertices = m.positions.size();
    if (lists.hasUv) {
      m.uv = std::move(lists.uv);
      // Brings the list to exactly one pair per vertex: missing pairs become 0, 0 and surplus ones
      // are cut off. buildMesh indexes it by vertex without a range test.
      m.uv.resize(vertices * 2, 0.0f);
    }
    if (lists.hasColors) {
      // Vertices without an entry stay at 1, 1, 1, 1. If a vertex is listed twice, the later entry
      // wins.
      m.color.assign(vertices * 4, 1.0f);
      for (size_t i = 0; i < lists.colorVertex.size(); ++i) {
        for (int c = 0; c < 4; ++c) m.color[4 * lists.colorVertex[i] + c] = lists.color[4 * i + c];
      }
      // An empty colour list counts as no colours at all.
      m.hasColors = !lists.colorVertex.empty();
    }
    if (lists.hasSlots) {
      // A single index means every face uses it.
      const size_t faces = m.faceStart.size() - 1;
      // Slot 0 is the fallback when the list is empty. With slots 2, 0 and four faces the result
      // is 2, 0, 0, 0; entries beyond the last face are ignored.
      m.faceSlot.assign(faces, 0);
      const std::vector<uint32_t>& slots = lists.slots;
      for (size_t f = 0; f < faces && !slots.empty(); ++f)
        m.faceSlot[f] = slots[std::min(f, slots.size() - 1)];
    }
  }

  void meshNormals(const Token& type, RawMesh& m) {
    open(type);
    const uint32_t nn = count("MeshNormals", 3);
    std::vector<Vec3> normals(nn);
    for (Vec3& n : normals) n = Vec3{real("MeshNormals"), real("MeshNormals"), real("MeshNormals")};
    const uint32_t nf = count("MeshNormals faces", 1);
    // Normals whose faces do not match the mesh's are not used (the mesh's own are computed).
    bool matches = nf == m.faceStart.size() - 1;
    std::vector<uint32_t> idx;
    for (uint32_t f = 0; f < nf; ++f) {
      const uint32_t n = count("MeshNormals face", 1);
      // `!matches` is tested first so that faceStart is not read past its end when the file gives
      // more normal faces than the mesh has.
      if (!matches || n != m.faceStart[f + 1] - m.faceStart[f]) matches = false;
      // The indices are read even after a mismatch, because the tokens have to be consumed to
      // reach the end of the object.
      for (uint32_t k = 0; k < n; ++k) idx.push_back(index("normal index", nn));
    }
    // An empty index list is the signal to buildMesh to compute the normals itself.
    if (!matches) idx.clear();
    m.normals = std::move(normals);
    m.normalIndex = std::move(idx);
    rest(
        type.text, [&](const Token& c) { skipObject(c); }, [](const std::string&) {});
  }

  void textureCoords(const Token& type, PerVertexLists& lists) {
    open(type);
    const uint32_t n = count("MeshTextureCoords", 2);
    lists.hasUv = true;
    lists.uv.clear();
    lists.uv.reserve(size_t(n) * 2);
    for (uint32_t i = 0; i < n; ++i) {
      const float u = real("MeshTextureCoords"), v = real("MeshTextureCoords");
      lists.uv.push_back(u);
      lists.uv.push_back(v);
    }
    rest(
        type.text, [&](const Token& c) { skipObject(c); }, [](const std::string&) {});
  }

  void vertexColors(const Token& type, const RawMesh& m, PerVertexLists& lists) {
    open(type);
    // Five numbers per entry: the vertex index and four colour components.
    const uint32_t n = count("MeshVertexColors", 5);
    lists.hasColors = true;
    lists.colorVertex.clear();
    lists.color.clear();
    lists.colorVertex.reserve(n);
    lists.color.reserve(size_t(n) * 4);
    for (uint32_t i = 0; i < n; ++i) {
      lists.colorVertex.push_back(
          index("vertex colour index", static_cast<uint32_t>(m.positions.size())));
      for (int c = 0; c < 4; ++c) lists.color.push_back(real("MeshVertexColors"));
    }
    rest(
        type.text, [&](const Token& c) { skipObject(c); }, [](const std::string&) {});
  }

  void materialList(const Token& type, RawMesh& m, PerVertexLists& lists) {
    open(type);
    const uint32_t nm = count("MeshMaterialList materials", 1);
    const uint32_t ni = count("MeshMaterialList face indices", 1);
    std::vector<uint32_t> slots(ni);
    // A list that declares no materials may still use index 0. The declared number is not compared
    // with the materials that follow; buildMesh gives faces whose slot has no material -1.
    for (uint32_t& s : slots) s = index("material index", std::max<uint32_t>(nm, 1));
    rest(
        type.text,
        [&](const Token& c) {
          if (sameName(c.text, "Material")) {
            open(c);
            // Inline materials and references fill the same two lists in file order, and that
            // order is what the face indices refer to. Both lists must grow together.
            m.materialSlots.push_back(material(c));
            m.slotNames.emplace_back();
          } else {
            skipObject(c);
          }
        },
        [&](const std::string& name) {
          // Only the name is kept here, since the material may be defined further down the file;
          // buildMesh looks it up.
          m.materialSlots.push_back(-1);
          m.slotNames.push_back(name);
        });
    lists.hasSlots = true;
    lists.slots = std::move(slots);
  }

  // Reads the members and children of a Material whose '{' has been read; adds it to the
  // model and returns its index.
  int32_t material(const Token& type) {
    Material mat;
    for (int i = 0; i < 4; ++i) mat.diffuse[i] = real("Material");
    mat.power = real("Material");
    for (float& v : mat.specular) v = real("Material");
    for (float& v : mat.emissive) v = real("Material");
    // The object has no ambient colour of its own, so the diffuse one is used.
    for (int i = 0; i < 3; ++i) mat.ambient[i] = mat.diffuse[i];
    rest(
        type.text,
        [&](const Token& c) {
          if (sameName(c.text, "TextureFilename")) {
            open(c);
            mat.textureName = string("TextureFilename");
            rest(
                c.text, [&](const Token& cc) { skipObject(cc); }, [](const std::string&) {});
          } else {
            skipObject(c);
          }
        },
        [](const std::string&) {});
    model_.materials.push_back(std::move(mat));
    return static_cast<int32_t>(model_.materials.size() - 1);
  }

  void skinWeights(const Token& type, RawMesh& m) {
    open(type);
    Bone bone;
    bone.name = string("SkinWeights");
    const uint32_t n = count("SkinWeights", 2);
    const uint32_t boneIndex = static_cast<uint32_t>(m.bones.size());
    if (boneIndex >= 65535) lex_.fail(type.where, "too many bones in one mesh");
    // The influences of all bones share one list, so the weights below have to start at this
    // bone's first entry.
    const size_t first = m.influences.size();
    for (uint32_t i = 0; i < n; ++i)
      m.influences.push_back(
          Influence{index("skin weight vertex index", static_cast<uint32_t>(m.positions.size())),
                    boneIndex, 0.0f});
    // The file gives all vertex indices first and then all weights, hence a second pass over the
    // entries just added with weight 0.
    for (uint32_t i = 0; i < n; ++i) m.influences[first + i].weight = real("SkinWeights");
    bone.offset = matrix("SkinWeights offset matrix");
    m.bones.push_back(std::move(bone));
    rest(
        type.text, [&](const Token& c) { skipObject(c); }, [](const std::string&) {});
  }

  void animationSet(const Token& type) {
    Animation anim;
    anim.name = open(type);
    // The index stays valid while tracks are added, and PendingTrack stores it for finish().
    const size_t animIndex = model_.animations.size();
    model_.animations.push_back(std::move(anim));
    rest(
        type.text,
        [&](const Token& c) {
          if (sameName(c.text, "Animation"))
            animation(c, animIndex);
          else
            skipObject(c);
        },
        [](const std::string&) {});
  }

  void animation(const Token& type, size_t animIndex) {
    Nest nest(*this, type.where);
    open(type);
    Track track;
    std::string frameName;
    rest(
        type.text,
        [&](const Token& c) {
          if (sameName(c.text, "AnimationKey"))
            animationKey(c, track);
          else
            skipObject(c);
        },
        [&](const std::string& name) { frameName = name; });
    Animation& anim = model_.animations[animIndex];
    anim.tracks.push_back(std::move(track));
    // The track is stored without its frame, which may not have been read yet; finish() fills it
    // in.
    pending_.push_back(PendingTrack{animIndex, anim.tracks.size() - 1, frameName});
  }

  void animationKey(const Token& type, Track& track) {
    open(type);
    const size_t where = lex_.peek().where;
    // Kept as a double so that a fractional type such as 1.5 is refused rather than rounded to a
    // valid one.
    const double kind = number("AnimationKey");
    if (kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 4)
      lex_.fail(where, "unknown animation key type " + std::to_string(kind));
    // Type 0 holds a quaternion of 4 values, 1 a scale and 2 a position of 3 each, 3 and 4 a
    // matrix of 16. The count below adds 2 per key for the time and the value count, so a rotation
    // key needs 6 numbers.
    const uint32_t expected = kind == 0 ? 4 : (kind >= 3 ? 16 : 3);
    const uint32_t n = count("AnimationKey", 2 + expected);
    for (uint32_t i = 0; i < n; ++i) {
      const float time = real("AnimationKey");
      const size_t vw = lex_.peek().where;
      const uint32_t nv = count("AnimationKey values", 1);
      if (nv != expected)
        lex_.fail(vw, "animation key holds " + std::to_string(nv) + " values, expected " +
                          std::to_string(expected));
      if (kind == 0) {
        Quat q;
        // The file puts w first. The key is normalized here because quatSlerp and quatToMatrix
        // expect unit length.
        q.w = real("AnimationKey");
        q.x = real("AnimationKey");
        q.y = real("AnimationKey");
        q.z = real("AnimationKey");
        track.rotation.push_back(RotKey{time, quatNormalize(q)});
      } else if (kind == 1 || kind == 2) {
        const Vec3 v{real("AnimationKey"), real("AnimationKey"), real("AnimationKey")};
        (kind == 1 ? track.scale : track.position).push_back(VecKey{time, v});
      } else {
        track.matrix.push_back(MatKey{time, matrix("AnimationKey")});
      }
    }
    rest(
        type.text, [&](const Token& c) { skipObject(c); }, [](const std::string&) {});
  }

  // ---- after the last object ----

  void finish() {
    // emplace does not overwrite, so among frames of the same name the first in file order is the
    // one found.
    std::unordered_map<std::string, int32_t> frameByName;
    for (size_t i = 0; i < model_.frames.size(); ++i)
      frameByName.emplace(model_.frames[i].name, static_cast<int32_t>(i));
    auto frameOf = [&](const std::string& name) {
      const auto it = frameByName.find(name);
      return it == frameByName.end() ? -1 : it->second;
    };

    // Built only now, when all named materials and frames are known, including those defined after
    // the mesh.
    for (RawMesh& raw : meshes_)
      model_.meshes.push_back(buildMesh(raw, namedMaterials_, frameByName));

    // Animations: tracks of frames the model lacks animate nothing and are dropped; keys are
    // put in time order; the length is the largest key time of the set.
    for (const PendingTrack& p : pending_)
      model_.animations[p.animation].tracks[p.track].frame = frameOf(p.frameName);
    for (Animation& anim : model_.animations) {
      // Starts at 0, so a set without keys has length 0 and negative key times do not count.
      float total = 0;
      auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
      for (Track& t : anim.tracks) {
        // findKeys searches by bisection and needs sorted times. The stable sort keeps keys of
        // equal time in file order.
        std::stable_sort(t.rotation.begin(), t.rotation.end(), byTime);
        std::stable_sort(t.scale.begin(), t.scale.end(), byTime);
        std::stable_sort(t.position.begin(), t.position.end(), byTime);
        std::stable_sort(t.matrix.begin(), t.matrix.end(), byTime);
        for (const auto& k : t.rotation) total = std::max(total, k.time);
        for (const auto& k : t.scale) total = std::max(total, k.time);
        for (const auto& k : t.position) total = std::max(total, k.time);
        for (const auto& k : t.matrix) total = std::max(total, k.time);
      }
      anim.totalTime = total;
      // Has to come after the pending tracks are resolved, because those hold track positions that
      // erasing would shift. The length above is taken before it, so keys of dropped tracks still
      // count.
      anim.tracks.erase(std::remove_if(anim.tracks.begin(), anim.tracks.end(),
                                       [](const Track& t) {
                                         return t.frame < 0 ||
                                                (t.rotation.empty() && t.scale.empty() &&
                                                 t.position.empty() && t.matrix.empty());
                                       }),
                        anim.tracks.end());
    }
  }

  // The lexer and the model belong to the caller and must outlive the reader.
  Lexer& lex_;
  ModelData& model_;
  int depth_ = 0;
  // Meshes as read, waiting for finish().
  std::vector<RawMesh> meshes_;
  std::vector<PendingTrack> pending_;
  // Holds top-level materials only; a material inside a mesh's list is reached by its slot.
  std::unordered_map<std::string, int32_t> namedMaterials_;
};

// Compares exactly 4 bytes, so both pointers must have that many; the size test in readXFile
// ensures it for the header.
bool headerIs(const uint8_t* p, const char* s) {
  return std::memcmp(p, s, 4) == 0;
}

}  // namespace

// The model is filled while parsing, so after a false result it may hold part of the file and
// should be discarded.
bool readXFile(const uint8_t* data, size_t size, ModelData& model, std::string* error) {
  constexpr size_t kHeader = 16;
  if (size < kHeader || !headerIs(data, "xof ")) {
    *error = "offset 0: not a .x file (no xof header)";
    return false;
  }
  const uint8_t* format = data + 8;
  const bool text = headerIs(format, "txt ") || headerIs(format, "tzip");
  const bool binary = headerIs(format, "bin ") || headerIs(format, "bzip");
  const bool compressed = headerIs(format, "tzip") || headerIs(format, "bzip");
  if (!text && !binary) {
    *error = "offset 8: unknown .x format '" +
             std::string(reinterpret_cast<const char*>(format), 4) + "'";
    return false;
  }
  const uint8_t* floatSize = data + 12;
  const bool doubles = headerIs(floatSize, "0064");
  if (binary && !doubles && !headerIs(floatSize, "0032")) {
    *error = "offset 12: unknown float size";
    return false;
  }
  std::vector<uint8_t> inflated;
  const uint8_t* body = data + kHeader;
  size_t bodySize = size - kHeader;
  if (compressed) {
    // Gets the whole file, header included, because the inflater skips the header itself.
    if (!inflateBody(data, size, &inflated, error)) return false;
    body = inflated.data();
    bodySize = inflated.size();
  } else if (text) {
    // Whatever follows the header on its line is not part of the data.
    const void* eol = std::memchr(body, '\n', bodySize);
    // Stops at the line break, not after it, so the break stays in the body. Without one there is
    // no body left.
    const size_t skip = eol ? static_cast<const uint8_t*>(eol) - body : bodySize;
    body += skip;
    bodySize -= skip;
  }
  try {
    // A text body's line numbers count the header line as line 1.
    Lexer lex(body, bodySize, binary, doubles, kHeader);
    Reader reader(lex, model);
    reader.run();
  } catch (const XError& e) {
    *error = e.message;
    return false;
  }
  return true;
}

}  // namespace mirage::xfile
