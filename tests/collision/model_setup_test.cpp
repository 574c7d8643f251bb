// setupCollision over loaded models: polygon numbering, frames and meshes, the instance's
// placement and pose at the time of the call, replacing the data, and skinned meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/collision/collision_setup.h"
#include "platform/platform_tools.h"

namespace {

const std::string kFloorWall = std::string(MIRAGE_FIXTURES_DIR) + "/collision_floor_wall.mqo";

// The fixture in world coordinates at the origin (the file's z is negated on loading):
// a floor quad 1000 x 1000 at y = 0 (polygons 0 and 1, frame 0, mesh 0) and a wall at
// x = 500 (polygon 2, frame 2 under the hidden frame 1, mesh 1).
const Vec3 kCorners[3][3] = {
    {{0, 0, 0}, {0, 0, 1000}, {1000, 0, 1000}},
    {{0, 0, 0}, {1000, 0, 1000}, {1000, 0, 0}},
    {{500, 0, 200}, {500, 400, 200}, {500, 0, 600}},
};

void expectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

std::vector<int> everything(int model) {
  PolyHitList list = collideSphere(model, -1, {500, 0, 500}, 1e5f);
  std::vector<int> out;
  for (int i = 0; i < list.count; ++i) out.push_back(list.polys[i].polyNo);
  freeHitList(&list);
  return out;
}

class ModelCollision : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = loadModel(kFloorWall.c_str());
    ASSERT_GE(model_, 0) << kFloorWall;
  }
  void TearDown() override { deleteModel(model_); }
  int model_ = -1;
};

TEST_F(ModelCollision, PolygonsFollowMeshThenFaceOrder) {
  ASSERT_EQ(setupCollision(model_, -1, 32, 8, 32), 0);
  PolyHitList list = collideSphere(model_, -1, {500, 0, 500}, 1e5f);
  ASSERT_EQ(list.count, 3);
  const int frames[3] = {0, 0, 2}, meshes[3] = {0, 0, 1};
  const Vec3 normals[3] = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    const PolyHit& h = list.polys[i];
    EXPECT_EQ(h.polyNo, i);
    EXPECT_EQ(h.frameNo, frames[i]);
    EXPECT_EQ(h.meshNo, meshes[i]);
    for (int k = 0; k < 3; ++k) expectNear(h.vertex[k], kCorners[i][k], "corner");
    expectNear(h.normal, normals[i], "normal");
  }
  freeHitList(&list);
}

TEST_F(ModelCollision, ChosenFrameOnly) {
  ASSERT_EQ(setupCollision(model_, 2, 4, 4, 4), 0);
  PolyHitList list = collideSphere(model_, -1, {500, 0, 500}, 1e5f);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.polys[0].polyNo, 0);  // numbered within the chosen frames
  EXPECT_EQ(list.polys[0].frameNo, 2);
  EXPECT_EQ(list.polys[0].meshNo, 1);
  freeHitList(&list);
  EXPECT_EQ(setupCollision(model_, 1, 4, 4, 4), 0);  // a frame without a mesh: no polygons
  EXPECT_TRUE(everything(model_).empty());
  // Refused requests leave the data as it was.
  ASSERT_EQ(setupCollision(model_, -1, 4, 4, 4), 0);
  EXPECT_EQ(setupCollision(model_, 3, 4, 4, 4), -1);
  EXPECT_EQ(setupCollision(model_, -2, 4, 4, 4), -1);
  EXPECT_EQ(setupCollision(model_, -1, 0, 4, 4), -1);
  EXPECT_EQ(everything(model_), (std::vector<int>{0, 1, 2}));
}

TEST_F(ModelCollision, BuiltAtThePlacementOfTheCallAndReplacedByTheNext) {
  const float quarter = 1.57079632679f;
  setModelRotation(model_, {0, quarter, 0});  // +Z turns toward +X
  setModelPosition(model_, {5000, 100, 0});
  ASSERT_EQ(setupCollision(model_, -1, 32, 8, 32), 0);
  const mirage::ModelInstance* inst = mirage::modelFromHandle(model_);
  ASSERT_NE(inst, nullptr);
  const Mat4 placement = mirage::modelPlacement(*inst);
  PolyHitList list = collideSphere(model_, -1, {5000, 100, 0}, 1e4f);
  ASSERT_EQ(list.count, 3);
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      expectNear(list.polys[i].vertex[k], VecTransform(kCorners[i][k], placement), "placed");
    }
  }
  expectNear(list.polys[2].normal, {0, 0, -1}, "turned wall normal");
  freeHitList(&list);

  // Moving the model afterwards does not move the data; building again does.
  setModelPosition(model_, {0, 0, 0});
  setModelRotation(model_, {0, 0, 0});
  list = collideSphere(model_, -1, {100, 0, 100}, 10);
  EXPECT_EQ(list.count, 0);
  freeHitList(&list);
  ASSERT_EQ(setupCollision(model_, -1, 32, 8, 32), 0);
  list = collideSphere(model_, -1, {100, 0, 100}, 10);
  EXPECT_EQ(list.count, 2);  // on the edge the two floor triangles share
  freeHitList(&list);
}

TEST_F(ModelCollision, FramePoseAtTheTimeOfTheCall) {
  ASSERT_EQ(setFrameUserMatrix(model_, 0, MatTranslation({0, 300, 0})), 0);
  ASSERT_EQ(setupCollision(model_, 0, 8, 8, 8), 0);
  PolyHitList list = collideCapsule(model_, -1, {100, 250, 700}, {100, 350, 700}, 1);
  ASSERT_EQ(list.count, 1);
  EXPECT_FLOAT_EQ(list.polys[0].vertex[0].y, 300);
  freeHitList(&list);
}

TEST_F(ModelCollision, OtherInstancesAndDeletedHandlesHaveNoData) {
  ASSERT_EQ(setupCollision(model_, -1, 32, 8, 32), 0);
  const int copy = duplicateModel(model_);
  ASSERT_GE(copy, 0);
  EXPECT_TRUE(everything(copy).empty());
  deleteModel(copy);
  EXPECT_TRUE(everything(copy).empty());
  EXPECT_EQ(setupCollision(copy, -1, 32, 8, 32), -1);
}

TEST(SkinnedCollision, TakesTheCurrentPose) {
  // Two frames; one skinned triangle whose corners follow bone 0 (frame 1) fully, bone 1
  // (frame 0) fully, and both by half.
  auto data = std::make_shared<mirage::ModelData>();
  data->frames.resize(2);
  data->frames[1].parent = 0;
  mirage::Mesh mesh;
  mesh.frame = 0;
  mesh.vertices.resize(3);
  mesh.vertices[0].position = {0, 0, 0};
  mesh.vertices[1].position = {100, 0, 0};
  mesh.vertices[2].position = {0, 0, 100};
  const uint16_t bones[3][2] = {{0, 0}, {1, 1}, {0, 1}};
  const float weights[3][2] = {{1, 0}, {1, 0}, {0.5f, 0.5f}};
  for (int i = 0; i < 3; ++i) {
    mesh.vertices[size_t(i)].bone[0] = bones[i][0];
    mesh.vertices[size_t(i)].bone[1] = bones[i][1];
    mesh.vertices[size_t(i)].weight[0] = weights[i][0];
    mesh.vertices[size_t(i)].weight[1] = weights[i][1];
  }
  mesh.indices = {0, 1, 2};
  mesh.bones.resize(2);
  mesh.bones[0].frame = 1;
  mesh.bones[0].offset = MatTranslation({0, -10, 0});  // bind pose: frame 1 at y = 10
  mesh.bones[1].frame = 0;
  data->meshes.push_back(mesh);

  mirage::ModelInstance inst;
  inst.data = data;
  inst.hasUserMatrix.assign(2, 0);
  inst.userMatrix.assign(2, MatIdentity());
  inst.position = {1000, 0, 0};
  // Pose: frame 1 raised to y = 210 (200 above its bind pose).
  inst.hasUserMatrix[1] = 1;
  inst.userMatrix[1] = MatTranslation({0, 210, 0});

  std::vector<mirage::CollisionTriangle> tris;
  ASSERT_TRUE(mirage::gatherCollisionTriangles(inst, -1, tris));
  ASSERT_EQ(tris.size(), 1u);
  expectNear(tris[0].vertex[0], {1000, 200, 0}, "bone 0 only");
  expectNear(tris[0].vertex[1], {1100, 0, 0}, "bone 1 only");
  expectNear(tris[0].vertex[2], {1000, 100, 100}, "half and half");
  EXPECT_EQ(tris[0].frameNo, 0);
  EXPECT_EQ(tris[0].meshNo, 0);
}

}  // namespace
