/*
 * Parses the text of a .mqo document line by line into a ModelData. The top loop picks out
 * Material and Object chunks and steps over the rest, raw byte blocks included. Materials go
 * straight into the model; an object is first gathered whole and then passed to addObject, which
 * makes its frame and mesh. The methods share one line cursor: a chunk method starts after its
 * opening line and consumes the closing one. Malformed input is thrown as MqoError with a line
 * number and becomes a message at the entry point.
 */
#include "platform/model/mqo/mqo_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/printable.h"
#include "platform/model/mqo/mqo_geometry.h"
#include "platform/model/mqo/mqo_lines.h"

namespace mirage::mqo {

namespace {

// One instance serves one document. The model is filled in place, so what was read before an error
// stays in it.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size, ModelData& model) : lines_(data, size), model_(model) {}

  void run() {
    std::string_view line;
    lines_.next(&line);  // "Metasequoia Document", checked by the caller
    if (!lines_.next(&line)) lines_.fail("missing the Format line");
    if (!(equalsNoCase(line, "Format Text Ver 1.0") || equalsNoCase(line, "Format Text Ver 1.1")))
      lines_.fail("unsupported format '" + shortened(line) + "' (Format Text Ver 1.0 or 1.1)");
    while (lines_.next(&line)) {
      if (line.empty()) continue;
      Fields f(line);
      std::string_view word;
      f.word(&word);
      // Nothing after Eof is read; a document that simply ends without it is accepted too.
      if (equalsNoCase(word, "Eof")) return;
      if (equalsNoCase(word, "Material") && opensChunk(line)) {
        materials();
      } else if (equalsNoCase(word, "Object") && opensChunk(line)) {
        std::string name;
        f.quoted(&name);
        object(name);
      } else if (opensChunk(line)) {
        skipChunk(line);
      } else {
        skipRaw(line);
      }
    }
  }

 private:
  void skipRaw(std::string_view line) {
    size_t n;
    // The block may hold '\n' or '}' bytes, which would be taken for lines and chunk ends if it
    // were not jumped over.
    if (rawSize(line, &n)) lines_.raw(n);
  }

  // Skips a chunk whose opening line has been read, nested chunks included.
  void skipChunk(std::string_view opening) {
    const std::string name(opening.substr(0, std::min<size_t>(opening.size(), 40)));
    // Counts the open chunks, the one already opened included: a single nested chunk takes it
    // through 1, 2, 1, 0, and the loop ends on the outer '}'.
    int depth = 1;
    std::string_view line;
    while (depth > 0) {
      if (!lines_.next(&line))
        lines_.fail("unexpected end of file inside '" + shortened(name) + "'");
      if (closesChunk(line))
        --depth;
      else if (opensChunk(line))
        ++depth;
      else
        skipRaw(line);
    }
  }

  void materials() {
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside Material");
      if (closesChunk(line)) return;
      if (line.empty()) continue;
      material(line);
    }
  }

  // "name" key(values) ...: diffuse = dif x col, ambient = amb x col, emissive = emi x col,
  // specular = spc, alpha = col's alpha.
  void material(std::string_view line) {
    Fields f(line);
    Material m;
    std::string name;
    if (!f.quoted(&name)) lines_.fail("material line without a quoted name");
    float col[4] = {1, 1, 1, 1};
    float dif = 0.8f, amb = 0.6f, emi = 0, spc = 0;
    float ambCol[3] = {-1, -1, -1}, emiCol[3] = {-1, -1, -1}, spcCol[3] = {1, 1, 1};
    bool haveAmbCol = false, haveEmiCol = false;
    std::string_view key;
    // Keys may come in any order, since the products are formed only after the loop. It stops at
    // the first thing that is not a word, and the rest of the line goes unread.
    while (f.word(&key)) {
      if (!f.take('(')) lines_.fail("expected '(' after " + std::string(key));
      double v[4] = {0, 0, 0, 0};
      // Reads exactly n values and then the ')'; n must not exceed the 4 slots of v.
      auto numbers = [&](int n) {
        for (int i = 0; i < n; ++i)
          if (!f.number(&v[i])) lines_.fail("bad value in " + std::string(key) + "()");
        if (!f.take(')')) lines_.fail("expected ')' after " + std::string(key));
      };
      if (equalsNoCase(key, "col")) {
        numbers(4);
        for (int i = 0; i < 4; ++i) col[i] = static_cast<float>(v[i]);
      } else if (equalsNoCase(key, "dif") || equalsNoCase(key, "amb") || equalsNoCase(key, "emi") ||
                 equalsNoCase(key, "spc") || equalsNoCase(key, "power")) {
        numbers(1);
        const float x = static_cast<float>(v[0]);
        if (equalsNoCase(key, "dif")) dif = x;
        if (equalsNoCase(key, "amb")) amb = x;
        if (equalsNoCase(key, "emi")) emi = x;
        if (equalsNoCase(key, "spc")) spc = x;
        if (equalsNoCase(key, "power")) m.power = x;
      } else if (equalsNoCase(key, "amb_col") || equalsNoCase(key, "emi_col") ||
                 equalsNoCase(key, "spc_col")) {
        numbers(3);
        float* dst = equalsNoCase(key, "amb_col")   ? ambCol
                     : equalsNoCase(key, "emi_col") ? emiCol
                                                    : spcCol;
        for (int i = 0; i < 3; ++i) dst[i] = static_cast<float>(v[i]);
        haveAmbCol |= equalsNoCase(key, "amb_col");
        haveEmiCol |= equalsNoCase(key, "emi_col");
      } else if (equalsNoCase(key, "tex")) {
        if (!f.quoted(&m.textureName) || !f.take(')')) lines_.fail("malformed tex()");
      } else if (!f.skipGroup()) {
        lines_.fail("unclosed " + std::string(key) + "(");
      }
    }
    for (int i = 0; i < 3; ++i) {
      m.diffuse[i] = dif * col[i];
      // Without a colour of its own the ambient term falls back on col: amb 0.6 with col 0.5 gives
      // 0.3, but with amb_col 1 it gives 0.6. The emissive term works the same way.
      m.ambient[i] = amb * (haveAmbCol ? ambCol[i] : col[i]);
      m.emissive[i] = emi * (haveEmiCol ? emiCol[i] : col[i]);
      m.specular[i] = spc * spcCol[i];
    }
    m.diffuse[3] = col[3];
    // The position in this list is the number a face's M() refers to. addObject compares it with
    // the count so far, so an object gets -1 for materials that come after it.
    model_.materials.push_back(std::move(m));
  }

  void object(const std::string& name) {
    Object obj;
    obj.name = name;
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside Object");
      if (closesChunk(line)) break;
      if (line.empty()) continue;
      Fields f(line);
      std::string_view key;
      f.word(&key);
      double v = 0;
      if (equalsNoCase(key, "vertex") && opensChunk(line)) {
        vertices(obj);
      } else if (equalsNoCase(key, "BVertex") && opensChunk(line)) {
        binaryVertices(obj);
      } else if (equalsNoCase(key, "face") && opensChunk(line)) {
        faces(obj);
      } else if (opensChunk(line)) {
        skipChunk(line);
      } else if (f.number(&v)) {
        // number() yields only finite values, and clamping before the cast keeps them in the range
        // of int, outside which the conversion is undefined. Fractions are cut off: 2.7 becomes 2.
        if (equalsNoCase(key, "depth")) obj.depth = static_cast<int>(std::clamp(v, 0.0, 1e6));
        if (equalsNoCase(key, "visible")) obj.visible = v != 0;
        if (equalsNoCase(key, "shading")) obj.smooth = v != 0;
        if (equalsNoCase(key, "facet")) obj.facet = static_cast<float>(v);
        if (equalsNoCase(key, "mirror")) obj.mirror = static_cast<int>(std::clamp(v, 0.0, 2.0));
        if (equalsNoCase(key, "mirror_axis"))
          obj.mirrorAxes = static_cast<int>(std::clamp(v, 0.0, 7.0));
        if (equalsNoCase(key, "mirror_dis")) obj.mirrorDistance = static_cast<float>(v);
      } else {
        skipRaw(line);
      }
    }
    // Built only now, because settings and chunks may come in any order and the mesh needs them
    // all. parents_ carries the hierarchy from object to object: the first three objects with
    // depths 0, 1, 1 get the parents -1, 0, 0.
    addObject(obj, parents_, model_);
  }

  void vertices(Object& obj) {
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside vertex");
      if (closesChunk(line)) return;
      if (line.empty()) continue;
      Fields f(line);
      double x, y, z;
      if (!f.number(&x) || !f.number(&y) || !f.number(&z)) lines_.fail("expected x y z");
      obj.vertices.push_back(
          Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    }
  }

  void binaryVertices(Object& obj) {
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside BVertex");
      if (closesChunk(line)) return;
      if (line.empty()) continue;
      Fields f(line);
      std::string_view key;
      f.word(&key);
      size_t bytes = 0;
      const bool hasRaw = rawSize(line, &bytes);
      if (equalsNoCase(key, "Vector") && hasRaw) {
        double n = -1;
        // A vertex is three 4-byte floats, so "Vector 2 [24]" passes as 2 * 12 = 24.
        if (!f.number(&n) || n < 0 || static_cast<double>(bytes) != n * 12)
          lines_.fail("Vector count does not match its byte size");
        const uint8_t* p = lines_.raw(bytes);
        for (size_t i = 0; i < bytes / 12; ++i) {
          float xyz[3];
          std::memcpy(xyz, p + 12 * i, 12);  // little-endian float32 on our hosts
          for (float& c : xyz)
            if (!std::isfinite(c)) c = 0;
          obj.vertices.push_back(Vec3{xyz[0], xyz[1], xyz[2]});
        }
      } else if (opensChunk(line)) {
        skipChunk(line);
      } else if (hasRaw) {
        lines_.raw(bytes);
      }
    }
  }

  // k V(i...) M(m) UV(u v ...) COL(c ...); other groups ignored.
  void faces(Object& obj) {
    std::string_view line;
    for (;;) {
      if (!lines_.next(&line)) lines_.fail("unexpected end of file inside face");
      if (closesChunk(line)) return;
      if (line.empty()) continue;
      Fields f(line);
      double k;
      // Counts of 0 to 2 pass here; addObject drops such faces later.
      if (!f.number(&k) || k < 0 || k != std::floor(k) || k > 1e6)
        lines_.fail("face without a point count");
      const size_t n = static_cast<size_t>(k);
      Face face;
      face.line = lines_.line();
      // Each point takes a character of the line, so a count beyond it is a lie.
      if (n > line.size()) lines_.fail("face point count exceeds its line");
      face.first = static_cast<uint32_t>(obj.corners.size());
      face.count = static_cast<uint32_t>(n);
      obj.corners.resize(obj.corners.size() + n);
      // Taken after the resize, which may move the list. It stays valid while this face is read,
      // as the list does not grow again until the next one.
      Corner* corners = obj.corners.data() + face.first;
      bool haveV = false;
      std::string_view key;
      while (f.word(&key)) {
        if (!f.take('(')) lines_.fail("expected '(' after " + std::string(key));
        auto values = [&](size_t count, auto&& store) {
          for (size_t i = 0; i < count; ++i) {
            double v;
            if (!f.number(&v))
              lines_.fail("expected " + std::to_string(count) + " values in " + std::string(key) +
                          "()");
            store(i, v);
          }
          if (!f.take(')')) lines_.fail("expected ')' after " + std::string(key) + "()");
        };
        if (equalsNoCase(key, "V")) {
          values(n, [&](size_t i, double v) {
            // 4e9 is below 2^32, so the cast fits. Whether the vertex exists is checked in
            // addObject, since the face chunk may come before the vertices.
            if (v < 0 || v != std::floor(v) || v > 4e9) lines_.fail("bad vertex index");
            corners[i].vertex = static_cast<uint32_t>(v);
          });
          haveV = true;
        } else if (equalsNoCase(key, "M")) {
          values(1, [&](size_t, double v) {
            face.material = v >= 0 && v < 1e9 ? static_cast<int32_t>(v) : -1;
          });
        } else if (equalsNoCase(key, "UV")) {
          // The values are pairs in corner order, even i for u and odd i for v: i = 3 is the v of
          // corner 1.
          values(2 * n, [&](size_t i, double v) {
            (i % 2 ? corners[i / 2].v : corners[i / 2].u) = static_cast<float>(v);
          });
        } else if (equalsNoCase(key, "COL")) {
          values(n, [&](size_t i, double v) {
            // One packed number per corner; addMesh takes the lowest byte as red, so 255 gives red
            // 1 with green, blue and alpha 0.
            corners[i].color = static_cast<uint32_t>(std::clamp(v, 0.0, 4294967295.0));
          });
          // Set for the whole object: its faces without COL() keep the default 0xffffffff, which
          // is opaque white.
          obj.hasColors = true;
        } else if (!f.skipGroup()) {
          lines_.fail("unclosed " + std::string(key) + "(");
        }
      }
      if (!haveV) lines_.fail("face without V()");
      obj.faces.push_back(face);
    }
  }

  Lines lines_;
  ModelData& model_;
  std::vector<int32_t> parents_;
};

}  // namespace

// On failure the reason goes to `*error`, which must not be null. Only MqoError is caught, so
// another exception, such as a failed allocation, passes through to the caller.
bool readMqoFile(const uint8_t* data, size_t size, ModelData& model, std::string* error) {
  try {
    Reader reader(data, size, model);
    reader.run();
  } catch (const MqoError& e) {
    *error = "line " + std::to_string(e.line) + ": " + e.reason;
    return false;
  }
  return true;
}

}  // namespace mirage::mqo
