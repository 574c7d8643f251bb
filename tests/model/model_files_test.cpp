// Loading the model files written by other tools, and what the loader makes of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "model_test_support.h"
#include "platform/platform_tools.h"

namespace mirage {
namespace {

using test::testdataDir;

std::shared_ptr<ModelData> load(const std::string& path) {
  std::string error;
  auto model = loadModelData(path, &error);
  EXPECT_TRUE(model) << path << ": " << error;
  return model;
}

size_t triangles(const ModelData& m) {
  size_t n = 0;
  for (const Mesh& mesh : m.meshes) n += mesh.indices.size() / 3;
  return n;
}

size_t fileBones(const ModelData& m) {
  size_t n = 0;
  for (const Mesh& mesh : m.meshes)
    for (const Bone& b : mesh.bones) n += b.implicit ? 0 : 1;
  return n;
}

// Counted from the files themselves: Frame objects, faces fanned into triangles (edges and
// repeated points dropped), SkinWeights objects, AnimationSets, materials.
struct Expected {
  const char* file;
  size_t frames, meshes, triangles, bones, animations, materials;
};

const Expected kFiles[] = {
    {"x/BCN_Epileptic.X", 57, 3, 5126, 54, 1, 0},
    {"x/anim_test.x", 4, 1, 840, 4, 1, 1},
    {"x/fromtruespace_bin32.x", 1, 1, 6656, 0, 0, 1},
    {"x/lobby_skybox.x", 1, 6, 12, 0, 0, 6},
    {"x/test.x", 1, 1, 12, 0, 0, 1},
    {"x/test_cube_text.x", 2, 1, 12, 1, 0, 1},
    {"x/test_cube_binary.x", 2, 1, 12, 1, 0, 1},
    {"x/test_cube_compressed.x", 2, 1, 12, 1, 0, 1},
    // The tiger's mesh stands outside any Frame: it gets a root frame of its own.
    {"x/tiger.x", 1, 1, 602, 0, 0, 1},
    // One quad mirrored across X, "connected": the quad, its image and four bridging quads.
    {"mqo/mirrored.mqo", 1, 1, 12, 0, 0, 0},
    {"mqo/multiple_materials.mqo", 1, 1, 12, 0, 0, 2},
    {"mqo/multiple_objects.mqo", 2, 2, 12 + 80, 0, 0, 0},
    {"mqo/simple.mqo", 0, 0, 0, 0, 0, 0},
    {"mqo/single_material_with_materialex2.mqo", 1, 1, 12, 0, 0, 1},
    {"mqo/single_object_with_bvertex.mqo", 1, 1, 12, 0, 0, 0},
    {"mqo/single_object_with_dup_vertices.mqo", 1, 1, 12, 0, 0, 0},
    {"mqo/single_object_with_edge.mqo", 1, 1, 12, 0, 0, 0},
    {"mqo/texture.mqo", 1, 1, 12, 0, 0, 1},
};

TEST(ModelFiles, EveryTestFileLoadsWithTheCountsItHolds) {
  size_t listed = 0;
  for (const Expected& e : kFiles) {
    SCOPED_TRACE(e.file);
    auto m = load(testdataDir() + "/" + e.file);
    if (!m) continue;
    ++listed;
    EXPECT_EQ(m->frames.size(), e.frames);
    EXPECT_EQ(m->meshes.size(), e.meshes);
    EXPECT_EQ(triangles(*m), e.triangles);
    EXPECT_EQ(fileBones(*m), e.bones);
    EXPECT_EQ(m->animations.size(), e.animations);
    EXPECT_EQ(m->materials.size(), e.materials);
    for (size_t i = 0; i < m->frames.size(); ++i) EXPECT_LT(m->frames[i].parent, int32_t(i));
    for (const Mesh& mesh : m->meshes) {
      EXPECT_GE(mesh.frame, 0);
      EXPECT_EQ(mesh.triangleMaterial.size(), mesh.indices.size() / 3);
      for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
      for (int32_t mat : mesh.triangleMaterial) EXPECT_LT(mat, int32_t(m->materials.size()));
      for (const Vertex& v : mesh.vertices) {
        EXPECT_NEAR(VecLength(v.normal), 1.0f, 1e-3f);
        if (!mesh.skinned()) continue;
        float sum = 0;
        for (int k = 0; k < kMaxBoneInfluences; ++k) {
          sum += v.weight[k];
          EXPECT_LT(v.bone[k], mesh.bones.size());
        }
        EXPECT_NEAR(sum, 1.0f, 1e-4f);
      }
    }
  }
  // Every model file of the folder is in the table above.
  EXPECT_EQ(test::testdataModels().size(), listed + 1);  // + the malformed one
}

TEST(ModelFiles, FacetsAndTimesAsTheFilesGiveThem) {
  const std::string dir = testdataDir();
  auto bcn = load(dir + "/x/BCN_Epileptic.X");
  ASSERT_TRUE(bcn);
  EXPECT_EQ(bcn->ticksPerSecond, 4800.0f);
  EXPECT_EQ(bcn->animations[0].name, "Epileptisch");
  auto anim = load(dir + "/x/anim_test.x");
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->animations[0].totalTime, 24.0f);  // keys 1..24
  // The mesh names four bones; only joint1 and joint2 exist as frames.
  std::map<std::string, int> boneFrame;
  for (const Bone& b : anim->meshes[0].bones)
    if (!b.implicit) boneFrame[b.name] = b.frame;
  EXPECT_EQ(boneFrame["joint1"], 1);
  EXPECT_EQ(boneFrame["joint2"], 2);
  EXPECT_EQ(boneFrame["joint3"], -1);
  EXPECT_EQ(boneFrame["joint4"], -1);
}

// The same skinned cube written as text, binary and compressed binary reads the same.
TEST(ModelFiles, TextBinaryAndCompressedCubesAgree) {
  const std::string dir = testdataDir() + "/x/";
  auto text = load(dir + "test_cube_text.x");
  ASSERT_TRUE(text);
  for (const char* other : {"test_cube_binary.x", "test_cube_compressed.x"}) {
    SCOPED_TRACE(other);
    auto m = load(dir + other);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->meshes.size(), 1u);
    const Mesh &a = text->meshes[0], &b = m->meshes[0];
    EXPECT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
      EXPECT_NEAR(a.vertices[i].position.x, b.vertices[i].position.x, 1e-5f);
      EXPECT_NEAR(a.vertices[i].position.y, b.vertices[i].position.y, 1e-5f);
      EXPECT_NEAR(a.vertices[i].position.z, b.vertices[i].position.z, 1e-5f);
      EXPECT_NEAR(VecDot(a.vertices[i].normal, b.vertices[i].normal), 1.0f, 1e-5f);
      EXPECT_EQ(a.vertices[i].weight[0], b.vertices[i].weight[0]);
    }
    ASSERT_EQ(a.bones.size(), b.bones.size());
    EXPECT_EQ(a.bones[0].name, b.bones[0].name);
    EXPECT_TRUE(test::matNear(a.bones[0].offset, b.bones[0].offset, 1e-5f));
    EXPECT_TRUE(test::matNear(text->frames[1].local, m->frames[1].local, 1e-6f));
    EXPECT_EQ(m->frames[1].name, "Cube");
    ASSERT_EQ(m->materials.size(), 1u);
    EXPECT_NEAR(m->materials[0].diffuse[0], 0.639216f, 1e-5f);
    EXPECT_NEAR(m->materials[0].power, 96.07843f, 1e-4f);
    EXPECT_EQ(b.triangleMaterial, std::vector<int32_t>(12, 0));  // by reference to "Material"
  }
}

// Closed boxes: with clockwise front faces in our left-handed world every triangle's normal
// (v1 - v0) x (v2 - v0) points away from the centre; in the .mqo boxes, whose normals we make,
// every corner takes its own face's normal at the 90 degree edges (the facet angle is 59.5).
// (The .x cube carries its own normals, and those of its +-X faces point inward.)
TEST(ModelFiles, BoxesFaceOutwardWithFlatCorners) {
  for (const char* file : {"x/test_cube_text.x", "mqo/single_material_with_materialex2.mqo",
                           "mqo/single_object_with_bvertex.mqo", "mqo/mirrored.mqo",
                           "mqo/single_object_with_dup_vertices.mqo", "mqo/texture.mqo"}) {
    SCOPED_TRACE(file);
    auto m = load(testdataDir() + "/" + file);
    ASSERT_TRUE(m);
    const Mesh& mesh = m->meshes.at(0);
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vertex &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]],
                   &c = mesh.vertices[mesh.indices[t + 2]];
      const Vec3 n =
          VecNormalize(VecCross(VecSub(b.position, a.position), VecSub(c.position, a.position)));
      const Vec3 centre = VecScale(VecAdd(VecAdd(a.position, b.position), c.position), 1 / 3.0f);
      EXPECT_GT(VecDot(n, centre), 0) << "triangle " << t / 3;
      if (std::string(file).rfind("mqo/", 0) != 0) continue;
      for (const Vertex* v : {&a, &b, &c}) EXPECT_NEAR(VecDot(v->normal, n), 1.0f, 1e-3f);
    }
  }
}

TEST(ModelFiles, MqoGeometryMaterialsAndTextures) {
  const std::string dir = testdataDir() + "/mqo/";
  // Vertex -100 100 100 of the file is (-100, 100, -100) in our world.
  for (const char* file :
       {"single_material_with_materialex2.mqo", "single_object_with_bvertex.mqo"}) {
    auto m = load(dir + file);
    ASSERT_TRUE(m);
    bool found = false;
    for (const Vertex& v : m->meshes[0].vertices)
      found |= v.position.x == -100 && v.position.y == 100 && v.position.z == -100;
    EXPECT_TRUE(found) << file;
  }
  auto mirrored = load(dir + "mirrored.mqo");
  ASSERT_TRUE(mirrored);
  float minX = 1e9f, maxX = -1e9f;
  for (const Vertex& v : mirrored->meshes[0].vertices) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
  }
  EXPECT_EQ(minX, -100);
  EXPECT_EQ(maxX, 100);

  auto mats = load(dir + "multiple_materials.mqo");
  ASSERT_TRUE(mats);
  const Material& m1 = mats->materials[0];  // col(1 .282 .298 .762) dif(.863) amb(.625) emi(.325)
  EXPECT_NEAR(m1.diffuse[0], 0.863f, 1e-5f);
  EXPECT_NEAR(m1.diffuse[1], 0.863f * 0.282f, 1e-5f);
  EXPECT_NEAR(m1.diffuse[3], 0.762f, 1e-5f);
  EXPECT_NEAR(m1.ambient[2], 0.625f * 0.298f, 1e-5f);
  EXPECT_NEAR(m1.emissive[0], 0.325f, 1e-5f);
  EXPECT_NEAR(m1.specular[0], 0.325f, 1e-5f);
  EXPECT_NEAR(mats->materials[1].power, 11.25f, 1e-5f);
  std::map<int, int> perMaterial;
  for (int32_t t : mats->meshes[0].triangleMaterial) ++perMaterial[t];
  EXPECT_EQ(perMaterial.size(), 2u);  // both materials are used by some faces
  EXPECT_EQ(perMaterial[0] + perMaterial[1], 12);

  auto tex = load(dir + "texture.mqo");
  ASSERT_TRUE(tex);
  ASSERT_TRUE(tex->materials[0].texture);
  EXPECT_GT(tex->materials[0].texture->width, 0);
  bool uvSet = false;
  for (const Vertex& v : tex->meshes[0].vertices) uvSet |= v.u != 0 || v.v != 0;
  EXPECT_TRUE(uvSet);
}

TEST(ModelFiles, TexturesBesideTheModelOrMissing) {
  const std::string dir = testdataDir() + "/x/";
  auto tiger = load(dir + "tiger.x");  // 0064 text
  ASSERT_TRUE(tiger);
  ASSERT_TRUE(tiger->materials[0].texture);
  EXPECT_EQ(tiger->materials[0].texture->width, 256);  // tiger.bmp
  auto maya = load(dir + "test.x");                    // written ".\\test.png"
  ASSERT_TRUE(maya);
  EXPECT_TRUE(maya->materials[0].texture);
  // The skybox's JPEG files are not there: the materials stay untextured, the model loads.
  auto sky = load(dir + "lobby_skybox.x");
  ASSERT_TRUE(sky);
  for (const Material& m : sky->materials) {
    EXPECT_FALSE(m.textureName.empty());
    EXPECT_FALSE(m.texture);
  }
}

// A log file of the running test's own (tests may run in parallel processes).
std::string logPath() {
  return std::string(MIRAGE_BINARY_DIR) + "/Log-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
}

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A rejected file gives -1 and exactly one Log.txt line with the file, where and what.
TEST(ModelFiles, MalformedSkinWeightsAreRejectedWithOneLogLine) {
  const std::string file = testdataDir() + "/x/malformed_skinweights_oob.x";
  const std::string log = logPath();
  logOpen(log.c_str());
  EXPECT_EQ(loadModel(file.c_str()), -1);
  logClose();
  const auto lines = readLines(log);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], file + ": line 243: skin weight vertex index 1000000 out of range (24)");
}

TEST(ModelFiles, MissingTextureIsLoggedAndTheModelLoads) {
  const std::string file = testdataDir() + "/x/lobby_skybox.x";
  const std::string log = logPath();
  logOpen(log.c_str());
  const int model = loadModel(file.c_str());
  logClose();
  EXPECT_GT(model, 0);
  deleteModel(model);
  const auto lines = readLines(log);
  ASSERT_EQ(lines.size(), 6u);  // one per missing image
  EXPECT_NE(lines[0].find("LobbyYPos.jpg"), std::string::npos);
  EXPECT_EQ(lines[0].rfind(file, 0), 0u);
}

}  // namespace
}  // namespace mirage
