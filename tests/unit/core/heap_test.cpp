#include "core/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(HeapStartup()); }
  void TearDown() override { HeapShutdown(); }
};

TEST_F(HeapTest, PoolsStartEmpty) {
  EXPECT_EQ(SmallPoolState().cursor, -1);
  EXPECT_EQ(SmallPoolState().lastFreed, -1);
  EXPECT_FALSE(SmallPoolState().full);
  EXPECT_EQ(MediumPoolState().cursor, -1);
}
