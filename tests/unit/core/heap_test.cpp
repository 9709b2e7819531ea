/*
 * Checks the allocator. Requests of 1 to 16 bytes come from a small pool and 17 to 64 from a
 * medium pool, while larger ones use neither, and the whole heap stays under 4 MiB. SmallPoolState
 * and MediumPoolState report each pool's cursor, last freed index, full flag and blocks in use.
 * HeapTest starts the heap before each test and shuts it down after, so each test begins with
 * empty pools.
 */
#include "core/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(HeapStartup()); }
  void TearDown() override { HeapShutdown(); }
};

TEST_F(HeapTest, PoolsStartEmpty) {
  for (PoolState s : {SmallPoolState(), MediumPoolState()}) {
    EXPECT_EQ(s.cursor, -1);
    EXPECT_EQ(s.lastFreed, -1);
    EXPECT_FALSE(s.full);
    EXPECT_EQ(s.blocksInUse, 0);
  }
}

TEST_F(HeapTest, RequestsGoToThePoolOfTheirSize) {
  struct Case {
    size_t size;
    int small, medium;
  } cases[] = {{1, 1, 0}, {16, 1, 0}, {17, 0, 1}, {64, 0, 1}, {65, 0, 0}, {4000, 0, 0}};
  for (const auto& c : cases) {
    void* p = MemAlloc(c.size);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, c.size);
    EXPECT_EQ(SmallPoolState().blocksInUse, c.small) << c.size;
    EXPECT_EQ(MediumPoolState().blocksInUse, c.medium) << c.size;
    MemFree(p);
    EXPECT_EQ(SmallPoolState().blocksInUse + MediumPoolState().blocksInUse, 0);
  }
}

TEST_F(HeapTest, TheLastFreedBlockIsHandedOutFirst) {
  std::vector<void*> blocks;
  for (int i = 0; i < 5; ++i) blocks.push_back(MemAlloc(8));
  EXPECT_EQ(SmallPoolState().cursor, 4);
  MemFree(blocks[1]);
  EXPECT_EQ(SmallPoolState().lastFreed, 1);
  void* again = MemAlloc(8);
  EXPECT_EQ(again, blocks[1]);
  EXPECT_EQ(SmallPoolState().cursor, 1);
  EXPECT_EQ(SmallPoolState().lastFreed, -1);
  // Next comes the block after the cursor if free, else a scan from block 0.
  MemFree(blocks[3]);
  MemFree(again);  // last freed is now 1, block 3 also free
  // Block 1 returns as the last freed block and becomes the cursor. Block 2 after it is in use, so
  // the next request scans from block 0 and finds block 3.
  EXPECT_EQ(MemAlloc(8), blocks[1]);
  EXPECT_EQ(MemAlloc(8), blocks[3]) << "found by the scan";
}

// The small pool holds 8192 blocks. The 8193rd request of 16 bytes is served by the medium pool
// and marks the small pool full.
TEST_F(HeapTest, AFullSmallPoolOverflowsIntoTheMediumPool) {
  std::vector<void*> blocks;
  for (int i = 0; i < 8192; ++i) {
    blocks.push_back(MemAlloc(16));
    ASSERT_NE(blocks.back(), nullptr);
  }
  EXPECT_FALSE(SmallPoolState().full);
  void* overflow = MemAlloc(16);
  ASSERT_NE(overflow, nullptr);
  EXPECT_TRUE(SmallPoolState().full);
  EXPECT_EQ(MediumPoolState().blocksInUse, 1);
  MemFree(blocks[100]);
  EXPECT_FALSE(SmallPoolState().full) << "freeing a block clears the full flag";
  // Block 100 is the small pool's only free block, so even a 4-byte request gets it.
  EXPECT_EQ(MemAlloc(4), blocks[100]);
  MemFree(overflow);
  for (void* p : blocks) MemFree(p);
}

TEST_F(HeapTest, APoolWithRoomAboveItsCursorIsNotFull) {
  std::vector<void*> blocks;
  for (int i = 0; i < 100; ++i) blocks.push_back(MemAlloc(40));
  MemFree(blocks[5]);
  MemFree(blocks[6]);
  EXPECT_EQ(MemAlloc(40), blocks[6]);  // last freed
  EXPECT_EQ(MemAlloc(40), blocks[5]);  // scan from 0, cursor drops to 5
  // Blocks 0 to 99 are in use again, but blocks above the old cursor of 99 are unused, so the pool
  // must not be reported full.
  void* next = MemAlloc(40);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(MediumPoolState().full);
  EXPECT_EQ(MediumPoolState().blocksInUse, 101);
}

// Takes 64 KiB blocks until one fails. Sixty-four of them would reach 4 MiB, so the loop fails the
// test before that, and at least 50 must succeed.
TEST_F(HeapTest, TheHeapNeverGrowsBeyondFourMebibytes) {
  std::vector<void*> blocks;
  for (;;) {
    void* p = MemAlloc(64 * 1024);
    if (!p) break;
    blocks.push_back(p);
    ASSERT_LT(blocks.size(), 64u) << "more than 4 MiB were handed out";
  }
  EXPECT_GE(blocks.size(), 50u);
  // Small requests still come from the pools.
  void* small = MemAlloc(10);
  EXPECT_NE(small, nullptr);
  MemFree(small);
  for (void* p : blocks) MemFree(p);
  EXPECT_NE(MemAlloc(64 * 1024), nullptr) << "freed memory is available again";
}

TEST_F(HeapTest, CallocZeroesAndRefusesOverflow) {
  auto* bytes = static_cast<unsigned char*>(MemCalloc(10, 100));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(bytes[i], 0);
  MemFree(bytes);
  // (SIZE_MAX / 2) * 4 does not fit in size_t, and the call must return null rather than a small
  // wrapped block.
  EXPECT_EQ(MemCalloc(static_cast<size_t>(-1) / 2, 4), nullptr);
}

TEST_F(HeapTest, StrDupAndFreeHandleNull) {
  EXPECT_EQ(MemStrDup(nullptr), nullptr);
  char* copy = MemStrDup("Chat Central");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "Chat Central");
  MemFree(copy);
  MemFree(nullptr);
}

// There is no fixture here, so HeapStartup is never called.
TEST(HeapWithoutStartup, AllocationFails) { EXPECT_EQ(MemAlloc(8), nullptr); }

}  // namespace
