#include "platform/core/handles.h"

#include <gtest/gtest.h>

namespace {

struct Thing {
  int value;
};

TEST(HandleTable, RefusesNoneStaleAndWrongKind) {
  mirage::HandleTable<Thing> models(mirage::HandleKind::Model);
  mirage::HandleTable<Thing> images(mirage::HandleKind::Image);
  const int32_t a = models.add(std::make_unique<Thing>(Thing{7}));
  ASSERT_GT(a, 0);
  EXPECT_EQ(models.get(a)->value, 7);
  EXPECT_EQ(models.get(-1), nullptr);
  EXPECT_EQ(models.get(0), nullptr);
  EXPECT_EQ(images.get(a), nullptr);  // a model handle is not an image

  EXPECT_TRUE(models.remove(a));
  EXPECT_FALSE(models.remove(a));
  const int32_t b = models.add(std::make_unique<Thing>(Thing{8}));
  EXPECT_NE(a, b);  // same slot, new generation
  EXPECT_EQ(models.get(a), nullptr);
  EXPECT_EQ(models.get(b)->value, 8);
}

}  // namespace
