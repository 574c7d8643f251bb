// .mqo specifics on a small hand-written file: object hierarchy from depth, hidden objects,
// smoothing by the facet angle, flat shading, mirroring across two axes, materials.
#include <gtest/gtest.h>

#include <cmath>

#include "model_test_support.h"
#include "platform/model/model_data.h"

namespace mirage {
namespace {

Vec3 unitNormal(Vec3 a, Vec3 b, Vec3 c) {
  return VecNormalize(VecCross(VecSub(b, a), VecSub(c, a)));
}

// File coordinates into our world: Z negated.
Vec3 world(float x, float y, float z) {
  return Vec3{x, y, -z};
}

bool same(Vec3 a, Vec3 b, float tol = 1e-5f) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

class Hierarchy : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    model = loadModelData(test::fixture("model_hierarchy.mqo"), &error);
    ASSERT_TRUE(model) << error;
  }
  const Mesh* mesh(const std::string& name) {
    for (const Mesh& m : model->meshes)
      if (m.name == name) return &m;
    return nullptr;
  }
  std::shared_ptr<ModelData> model;
};

TEST_F(Hierarchy, ObjectsBecomeFramesByDepthAndHiddenOnesHaveNoMesh) {
  ASSERT_EQ(model->frames.size(), 5u);
  const char* names[] = {"base", "roof", "hidden", "leaf", "quarter"};
  const int parents[] = {-1, 0, 1, 2, -1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(model->frames[i].name, names[i]);
    EXPECT_EQ(model->frames[i].parent, parents[i]);
  }
  EXPECT_EQ(model->meshes.size(), 4u);
  EXPECT_EQ(mesh("hidden"), nullptr);
  ASSERT_TRUE(mesh("leaf"));
  EXPECT_EQ(mesh("leaf")->frame, 3);
  // Material: diffuse = dif x col, ambient = amb x col, emissive = emi x col, alpha = col's.
  ASSERT_EQ(model->materials.size(), 1u);
  const Material& m = model->materials[0];
  EXPECT_NEAR(m.diffuse[1], 0.8f * 0.5f, 1e-6f);
  EXPECT_NEAR(m.ambient[2], 0.5f * 0.25f, 1e-6f);
  EXPECT_NEAR(m.emissive[0], 0.1f, 1e-6f);
  EXPECT_NEAR(m.specular[0], 0.2f, 1e-6f);
  EXPECT_NEAR(m.diffuse[3], 0.5f, 1e-6f);
  EXPECT_EQ(mesh("base")->triangleMaterial, std::vector<int32_t>{0});
  EXPECT_EQ(mesh("roof")->triangleMaterial, (std::vector<int32_t>{-1, -1}));
}

TEST_F(Hierarchy, SmoothingFollowsTheFacetAngle) {
  // The roof folds by about 22 degrees (below 59.5): the two shared corners get the mean of
  // both faces' normals, the others their own face's.
  const Vec3 p0 = world(0, 0, 0), p1 = world(10, 0, 0), p2 = world(0, 1, 10), p3 = world(10, 4, 10);
  const Vec3 na = unitNormal(p0, p1, p2), nb = unitNormal(p1, p3, p2);
  const Vec3 shared = VecNormalize(VecAdd(na, nb));
  const Mesh* roof = mesh("roof");
  ASSERT_TRUE(roof);
  EXPECT_EQ(roof->vertices.size(), 4u);
  for (const Vertex& v : roof->vertices) {
    const Vec3 expected = same(v.position, p0) ? na : same(v.position, p3) ? nb : shared;
    EXPECT_TRUE(same(v.normal, expected));
  }
  // The same fold with flat shading: every corner its own triangle's normal.
  const Mesh* leaf = mesh("leaf");
  ASSERT_TRUE(leaf);
  EXPECT_EQ(leaf->indices.size(), 6u);
  EXPECT_EQ(leaf->vertices.size(), 6u);
  for (size_t t = 0; t < leaf->indices.size(); t += 3) {
    const Vertex* c[3];
    for (int k = 0; k < 3; ++k) c[k] = &leaf->vertices[leaf->indices[t + k]];
    const Vec3 n = unitNormal(c[0]->position, c[1]->position, c[2]->position);
    for (const Vertex* v : c) EXPECT_TRUE(same(v->normal, n));
  }
}

TEST_F(Hierarchy, MirroringMakesOneCopyPerCombinationOfTheAxes) {
  // mirror_axis 3 (X and Y): the triangle, its images across X, across Y and across both.
  const Mesh* q = mesh("quarter");
  ASSERT_TRUE(q);
  ASSERT_EQ(q->indices.size(), 4u * 3);
  const Vec3 n0 = unitNormal(world(1, 1, 0), world(3, 1, 0), world(1, 3, 0));
  int found = 0;
  for (float sx : {1.0f, -1.0f})
    for (float sy : {1.0f, -1.0f}) {
      const Vec3 first = world(sx * 1, sy * 1, 0);
      for (size_t t = 0; t < q->indices.size(); t += 3) {
        const Vec3 a = q->vertices[q->indices[t]].position;
        if (!same(a, first)) continue;
        ++found;
        // A copy across one axis has its winding turned, so it still faces the same way
        // (the triangle lies in z = 0: all copies face as the original).
        const Vec3 n = unitNormal(a, q->vertices[q->indices[t + 1]].position,
                                  q->vertices[q->indices[t + 2]].position);
        EXPECT_TRUE(same(n, n0)) << sx << " " << sy;
        std::vector<Vec3> corners;
        for (int k = 0; k < 3; ++k) corners.push_back(q->vertices[q->indices[t + k]].position);
        bool hasB = false, hasC = false;
        for (const Vec3& c : corners) {
          hasB |= same(c, world(sx * 3, sy * 1, 0));
          hasC |= same(c, world(sx * 1, sy * 3, 0));
        }
        EXPECT_TRUE(hasB && hasC);
      }
    }
  EXPECT_EQ(found, 4);
}

}  // namespace
}  // namespace mirage
