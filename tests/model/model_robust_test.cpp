// Bad files: truncated and byte-flipped copies of every test file, and hand-made files that
// lie about their sizes, never crash, hang or allocate what they claim; they load or give
// -1 with a reason that says where.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "model_test_support.h"
#include "platform/platform_tools.h"

namespace mirage {
namespace {

// A rejected file's reason starts with where the reader stopped.
::testing::AssertionResult loadsOrExplains(const std::vector<uint8_t>& bytes,
                                           const std::string& name) {
  std::string error;
  auto model = parseModelMemory(bytes.data(), bytes.size(), name, &error);
  if (model) return ::testing::AssertionSuccess();
  if (error.rfind("line ", 0) == 0 || error.rfind("offset ", 0) == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << ": reason without a position: " << error;
}

std::vector<std::string> allModelFiles() {
  std::vector<std::string> files = test::testdataModels();
  files.push_back(test::fixture("model_blend.x"));
  files.push_back(test::fixture("model_hierarchy.mqo"));
  return files;
}

TEST(BadFiles, TruncatedCopiesOfEveryFile) {
  for (const std::string& file : allModelFiles()) {
    const std::vector<uint8_t> whole = test::readBytes(file);
    ASSERT_FALSE(whole.empty()) << file;
    // Every length of a small file; 40 cuts spread over a large one (plus the first bytes,
    // where the headers are).
    std::vector<size_t> cuts;
    if (whole.size() <= 6000) {
      for (size_t n = 0; n<whole.size(); n += whole.size()> 2000 ? 3 : 1) cuts.push_back(n);
    } else {
      for (size_t n = 0; n < 64; ++n) cuts.push_back(n);
      for (size_t i = 1; i < 40; ++i) cuts.push_back(whole.size() * i / 40);
    }
    for (size_t n : cuts) {
      const std::vector<uint8_t> part(whole.begin(), whole.begin() + n);
      EXPECT_TRUE(loadsOrExplains(part, file + " cut at " + std::to_string(n)));
    }
  }
}

TEST(BadFiles, ByteFlippedCopiesOfEveryFile) {
  // Damaged copies that still load name textures that are not there: keep those lines out of
  // the test output.
  logOpen("/dev/null");
  std::mt19937 random(20261220);
  for (const std::string& file : allModelFiles()) {
    const std::vector<uint8_t> whole = test::readBytes(file);
    const int copies = whole.size() > 100000 ? 25 : 150;
    for (int c = 0; c < copies; ++c) {
      std::vector<uint8_t> bytes = whole;
      const int flips = 1 + static_cast<int>(random() % 8);
      for (int f = 0; f < flips; ++f) {
        const size_t at = random() % bytes.size();
        // Sometimes a random byte, sometimes a digit (so counts change but still parse).
        bytes[at] = random() % 2 ? static_cast<uint8_t>(random())
                                 : static_cast<uint8_t>('0' + random() % 10);
      }
      EXPECT_TRUE(loadsOrExplains(bytes, file + " copy " + std::to_string(c)));
    }
  }
  logClose();
}

std::vector<uint8_t> bytesOf(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> binaryX(std::initializer_list<uint16_t> tokens, bool withCount,
                             uint32_t count) {
  std::vector<uint8_t> out = bytesOf("xof 0303bin 0032");
  for (uint16_t t : tokens) {
    out.push_back(static_cast<uint8_t>(t));
    out.push_back(static_cast<uint8_t>(t >> 8));
  }
  if (withCount)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(count >> (8 * i)));
  return out;
}

struct BadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* reason;  // the error must start with this
};

TEST(BadFiles, LiesAndTrapsAreRefusedWithTheirReason) {
  std::string deep = "xof 0303txt 0032\n";
  for (int i = 0; i < 100000; ++i) deep += "Frame {\n";
  std::vector<uint8_t> compressed = bytesOf("xof 0303tzip0032");
  const uint8_t lie[] = {0xff, 0xff, 0xff, 0x7f, 0x10, 0x00, 0x05,
                         0x00, 'C',  'K',  0x03, 0x00, 0x00};
  compressed.insert(compressed.end(), std::begin(lie), std::end(lie));
  std::vector<uint8_t> bvertex = bytesOf(
      "Metasequoia Document\r\nFormat Text Ver 1.1\r\nObject \"o\" {\r\n\tBVertex 1000000 "
      "{\r\n\t\tVector 1000000 [12000000]\r\n");
  const BadCase cases[] = {
      {"vertex count beyond the file", bytesOf("xof 0303txt 0032\nMesh { 4000000000; 1;2;3;; }"),
       "line 2: Mesh vertices count 4000000000 exceeds the data left"},
      {"face index equal to the vertex count",
       bytesOf("xof 0303txt 0032\nMesh {\n3; 0;0;0;, 1;0;0;, 0;1;0;;\n1; 3;0,1,3;;\n}\n"),
       "line 4: face vertex index 3 out of range (3)"},
      {"objects nested without end", bytesOf(deep), "line 202: objects nested too deeply"},
      {"unclosed object", bytesOf("xof 0303txt 0032\nFrame a {\n Frame b {\n"),
       "line 3: unexpected end of file inside Frame"},
      {"unknown format", bytesOf("xof 0303abc 0032\n"), "offset 8: unknown .x format"},
      {"binary float list longer than the file", binaryX({1}, true, 0xffffffff),
       "offset 16: name or string runs past the end of the file"},
      {"binary number list count", binaryX({7}, true, 0x40000000),
       "offset 16: number list runs past the end of the file"},
      {"compressed size that cannot be", compressed, "offset 16: implausible uncompressed size"},
      {"mqo raw block past the end", bvertex, "line 5: raw data block of 12000000 bytes"},
      {"mqo format version", bytesOf("Metasequoia Document\nFormat Text Ver 2.0\nEof\n"),
       "line 2: unsupported format"},
      {"mqo face index out of range",
       bytesOf("Metasequoia Document\nFormat Text Ver 1.1\nObject \"o\" {\n vertex 3 {\n  0 0 0\n  "
               "1 0 0\n  0 1 0\n }\n face 1 {\n  3 V(0 1 3)\n }\n}\nEof\n"),
       "line 10: face vertex index 3 out of range (3 vertices)"},
      {"mqo unclosed object",
       bytesOf("Metasequoia Document\nFormat Text Ver 1.1\nObject \"o\" {\n"),
       "line 3: unexpected end of file inside Object"},
      {"neither format", bytesOf("hello"), "offset 0: not a .x or .mqo model file"},
  };
  for (const BadCase& c : cases) {
    std::string error;
    EXPECT_FALSE(parseModelMemory(c.bytes.data(), c.bytes.size(), c.name, &error)) << c.name;
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.name << ": " << error;
  }
}

// What real exporters write and we must read: NaN spellings, a zero-weight SkinWeights,
// names with '-' and very long names, stray separators, comments after data and after the
// header.
TEST(BadFiles, LenientWhereRealFilesAreMessy) {
  const std::string longName(5000, 'n');
  const std::string text =
      "xof 0303txt 0032 written by hand {\n"
      "Frame Bip01-Spine { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } // end\n"
      " Frame " +
      longName +
      " { }\n"
      " Mesh {\n  3;\n  -1.#IND00;0;0;,\n  1;1.#QNAN0;0;,\n  0;1;0;;;\n  1;\n  3;0,1,2;,\n"
      "  SkinWeights { \"Bip01-Spine\"; 0; ; ; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n"
      "  SkinWeights { \"" +
      longName +
      "\"; 3; 0,1,2; 1,1,1; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n"
      " }\n"
      "}\n";
  std::string error;
  auto m = parseModelMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "messy.x",
                            &error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->frames.size(), 2u);
  EXPECT_EQ(m->frames[0].name, "Bip01-Spine");
  EXPECT_EQ(m->frames[1].name, longName);
  const Mesh& mesh = m->meshes.at(0);
  EXPECT_EQ(mesh.vertices[0].position.x, 0.0f);  // NaN read as 0
  EXPECT_EQ(mesh.vertices[1].position.y, 0.0f);
  EXPECT_EQ(mesh.bones.size(), 2u);
  EXPECT_EQ(mesh.bones[1].frame, 1);
  EXPECT_EQ(mesh.vertices[2].weight[0], 1.0f);
}

// A mesh may carry more than one child of a kind; the last one counts, each vertex or face it
// leaves out keeps its default, and a short material list repeats its last index.
TEST(BadFiles, TheLastChildOfAKindCounts) {
  const std::string text =
      "xof 0303txt 0032\n"
      "Mesh {\n 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;\n 2; 3;0,1,2;, 3;0,2,3;;\n"
      " MeshTextureCoords { 4; 0.1;0.1;, 0.2;0.2;, 0.3;0.3;, 0.4;0.4;; }\n"
      " MeshTextureCoords { 1; 0.5;0.75;; }\n"
      " MeshVertexColors { 2; 0;0;0;0;1;;, 1;0;0;0;1;;; }\n"
      " MeshVertexColors { 1; 2;1;0;0;1;;; }\n"
      " MeshMaterialList { 2; 2; 1,1;; Material A { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; }"
      " Material B { 0;1;0;1;; 5; 0;0;0;; 0;0;0;; } }\n"
      " MeshMaterialList { 2; 1; 1;; Material C { 0;0;1;1;; 5; 0;0;0;; 0;0;0;; } }\n"
      "}\n";
  std::string error;
  auto m = parseModelMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                            "children.x", &error);
  ASSERT_TRUE(m) << error;
  const Mesh& mesh = m->meshes.at(0);
  ASSERT_TRUE(mesh.hasVertexColors);
  for (const Vertex& v : mesh.vertices) {
    const bool first = v.position.x == 0 && v.position.y == 0;
    const bool third = v.position.x == 1 && v.position.y == 1;
    EXPECT_EQ(v.u, first ? 0.5f : 0.0f);
    EXPECT_EQ(v.v, first ? 0.75f : 0.0f);
    EXPECT_EQ(v.color[1], third ? 0.0f : 1.0f) << v.position.x << " " << v.position.y;
  }
  // The lists' materials are numbered in file order (A, B, C); the last list gives slot 1, B,
  // to both faces.
  ASSERT_EQ(mesh.triangleMaterial.size(), 2u);
  EXPECT_EQ(mesh.triangleMaterial[0], mesh.triangleMaterial[1]);
  EXPECT_EQ(m->materials.at(size_t(mesh.triangleMaterial[0])).diffuse[1], 1.0f);
}

}  // namespace
}  // namespace mirage
