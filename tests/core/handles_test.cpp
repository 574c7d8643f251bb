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

TEST(HandleTable, ATableMadeAfreshRefusesTheHandlesOfTheOneBefore) {
  // Each run of the platform makes its tables anew: the first object of the new table sits in
  // the slot the old one's first did, and must still get a handle of its own.
  int32_t old = -1;
  {
    mirage::HandleTable<Thing> before(mirage::HandleKind::Model);
    old = before.add(std::make_unique<Thing>(Thing{1}));
    ASSERT_GT(old, 0);
  }
  mirage::HandleTable<Thing> after(mirage::HandleKind::Model);
  const int32_t now = after.add(std::make_unique<Thing>(Thing{2}));
  ASSERT_GT(now, 0);
  EXPECT_NE(now, old);
  EXPECT_EQ(after.get(old), nullptr);
  EXPECT_EQ(after.get(now)->value, 2);
}

}  // namespace

namespace {

TEST(HandleTable, FullTableRefusesThenReusesAFreedSlot) {
  mirage::HandleTable<Thing> table(mirage::HandleKind::Screen);
  std::vector<int32_t> handles;
  for (int i = 0; i < mirage::kHandleMaxSlots; ++i) {
    handles.push_back(table.add(std::make_unique<Thing>(Thing{i})));
    ASSERT_GT(handles.back(), 0) << i;
  }
  EXPECT_EQ(table.add(std::make_unique<Thing>(Thing{-1})), -1);
  EXPECT_EQ(table.liveCount(), static_cast<size_t>(mirage::kHandleMaxSlots));
  ASSERT_TRUE(table.remove(handles[100]));
  const int32_t again = table.add(std::make_unique<Thing>(Thing{7}));
  ASSERT_GT(again, 0);
  EXPECT_EQ(table.get(again)->value, 7);
  EXPECT_EQ(table.get(handles[100]), nullptr);
  EXPECT_EQ(table.get(handles[101])->value, 101);
  table.clear();
  EXPECT_EQ(table.liveCount(), 0u);
  EXPECT_EQ(table.get(again), nullptr);
}

}  // namespace
