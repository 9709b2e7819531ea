/*
 * Tests the payloads of the application's window messages. A private text travels as one pool
 * block in lParam; the receiver's take frees it, or the sender frees it if the post fails. The
 * take refuses blocks the program did not post. PostBlock releases only on failure. The file also
 * covers the decoders for marker words, text from another program, and wheel zoom. The small and
 * medium pool counters measure leaks and wrong frees throughout.
 */
#include "ui/app_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/heap.h"
#include "tests/support/app_fixture.h"

namespace {

struct Posted {
  platform::Window window;
  unsigned message;
  uintptr_t wParam;
  intptr_t lParam;
};

class PrivateTextPost : public AppTest {
 protected:
  void TearDown() override {
    platform::SetPostSink({});
    AppTest::TearDown();
  }
  // Any block taken from or returned to either pool changes this sum by one.
  int BlocksInUse() const { return SmallPoolState().blocksInUse + MediumPoolState().blocksInUse; }
};

TEST_F(PrivateTextPost, TheReceiverGetsTheThreeTextsAndOwnsTheBlock) {
  std::vector<Posted> posts;
  // Records the post instead of sending it. Returning true reports success, so the block stays
  // outstanding.
  platform::SetPostSink([&](platform::Window w, unsigned m, uintptr_t wp, intptr_t lp) {
    posts.push_back({w, m, wp, lp});
    return true;
  });
  const int before = BlocksInUse();
  // These handles are only compared and never used as windows.
  auto* main = reinterpret_cast<platform::Window>(0x10);
  auto* pm = reinterpret_cast<platform::Window>(0x20);
  ASSERT_TRUE(PostPrivateText(main, pm, "bob", "hello there", "x"));
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].window, main);
  EXPECT_EQ(posts[0].message, 0x8001u);
  EXPECT_EQ(posts[0].wParam, reinterpret_cast<uintptr_t>(pm));
  void* block = reinterpret_cast<void*>(posts[0].lParam);
  // Compares 19 bytes: "bob" with its zero is 4, "hello there" with its zero is 12, "x" with its
  // zero is 2, plus the literal's own zero.
  const char expected[] = "bob\0hello there\0x\0";  // and the terminating zero of the literal
  EXPECT_EQ(std::memcmp(block, expected, sizeof expected), 0);
  EXPECT_EQ(BlocksInUse(), before + 1) << "the block stays until the receiver takes it";
  std::optional<PrivateText> text = TakePrivateTextBlock(block);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->sender, "bob");
  EXPECT_EQ(text->text, "hello there");
  EXPECT_EQ(text->extra, "x");
  EXPECT_EQ(BlocksInUse(), before) << "taking the block frees it";
  // The same pointer again (a second message, or another process replaying
  // it) is no block of ours any more.
  EXPECT_FALSE(TakePrivateTextBlock(block));
  // Freeing a pointer that was already taken leaves the pool count unchanged.
  FreeMessageBlock(block);
  EXPECT_EQ(BlocksInUse(), before);
}

// Another process can post message 1 with any number as the block: neither a
// heap block the program did not post nor a pointer outside the heap is read
// or freed (AddressSanitizer reports a wrong free natively; the pool count
// shows it in both builds).
TEST_F(PrivateTextPost, AMadeUpBlockIsNeitherReadNorFreed) {
  // This is a real heap block, but not one that PostPrivateText made.
  void* foreign = MemAlloc(32);
  ASSERT_NE(foreign, nullptr);
  std::memcpy(foreign, "mallory\0fake\0\0", 15);
  char onStack[16] = "eve\0lies\0\0";
  const int before = BlocksInUse();
  // Tries a heap block, a stack buffer, a pointer into that buffer's middle, and null.
  for (void* madeUp : {foreign, static_cast<void*>(onStack), static_cast<void*>(onStack + 3), static_cast<void*>(nullptr)}) {
    EXPECT_FALSE(TakePrivateTextBlock(madeUp));
    FreeMessageBlock(madeUp);
    EXPECT_EQ(BlocksInUse(), before);
  }
  EXPECT_EQ(std::memcmp(foreign, "mallory", 7), 0) << "the block is still whole";
  MemFree(foreign);
}

TEST_F(PrivateTextPost, AFailedPostFreesTheBlockAtTheSender) {
  // Every post fails, so the sender must free the block.
  platform::SetPostSink([](platform::Window, unsigned, uintptr_t, intptr_t) { return false; });
  const int before = BlocksInUse();
  EXPECT_FALSE(PostPrivateText(reinterpret_cast<platform::Window>(0x10), nullptr, "bob", "hi", ""));
  EXPECT_EQ(BlocksInUse(), before);
  // A long text goes to the heap rather than a pool; it is freed all the same
  // (AddressSanitizer would report it natively).
  EXPECT_FALSE(PostPrivateText(reinterpret_cast<platform::Window>(0x10), nullptr, "bob", std::string(300, 'a'), ""));
}

TEST_F(PrivateTextPost, PostingToNoWindowFailsAndFreesTheBlock) {
  const int before = BlocksInUse();
  EXPECT_FALSE(PostPrivateText(nullptr, nullptr, "bob", "hi", ""));
  EXPECT_EQ(BlocksInUse(), before);
  // Whether a message's lParam holds a heap block is decided by the message number alone.
  EXPECT_TRUE(CarriesHeapBlock(AppMessageNumber(kAppPrivateText)));
  EXPECT_FALSE(CarriesHeapBlock(AppMessageNumber(kAppActivity)));
}

TEST(PostBlock, ReleasesOnlyWhenThePostFails) {
  // Is static so the lambda can reach it without capturing.
  static int released;
  released = 0;
  auto release = [](void*) { ++released; };
  int block = 0;
  platform::SetPostSink([](platform::Window, unsigned, uintptr_t, intptr_t) { return true; });
  EXPECT_TRUE(platform::PostBlock(nullptr, 0x8001, 0, &block, release));
  EXPECT_EQ(released, 0);
  platform::SetPostSink([](platform::Window, unsigned, uintptr_t, intptr_t) { return false; });
  EXPECT_FALSE(platform::PostBlock(nullptr, 0x8001, 0, &block, release));
  EXPECT_EQ(released, 1);
  platform::SetPostSink({});
}

TEST(AppMessagePayloads, MarkersAreChecked) {
  EXPECT_TRUE(IsRelayoutRequest(0xDEADD00D));
  EXPECT_FALSE(IsRelayoutRequest(0));
  struct Case {
    uintptr_t wParam;
    intptr_t lParam;
    std::optional<int> presence;
  } cases[] = {
      {0xDEADD00D, 0, 1}, {0xDEADD00D, 1, 2}, {0xDEADD00D, 2, std::nullopt}, {0xDEADD00D, -1, std::nullopt},
      {0xDEADBEEF, 1, std::nullopt}, {0, 0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WebcamPresence(c.wParam, c.lParam), c.presence);
}

TEST(AppMessagePayloads, ExternalTextNeedsTheRegisteredIdentifier) {
  const uintptr_t id = 0xC123;
  const char text[] = "hello room";
  struct Case {
    uintptr_t dataId;
    const void* data;
    size_t size;
    std::optional<std::string> expected;
  } cases[] = {
      {id, text, sizeof text, "hello room"},
      {id + 1, text, sizeof text, std::nullopt},       // another identifier is ignored
      {0, text, sizeof text, std::nullopt},
      {id, text, 5, "hello"},                          // no zero within the data: only its bytes
      {id, "a\0b", 3, "a"},
      {id, nullptr, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExternalText(c.dataId, id, c.data, c.size), c.expected);
  // A registered identifier of 0 accepts nothing, even when the ids match.
  EXPECT_EQ(ExternalText(id, 0, text, sizeof text), std::nullopt) << "nothing is registered";
  std::string huge(10000, 'x');
  // Text longer than the limit is cut to kMaxExternalText characters.
  EXPECT_EQ(ExternalText(id, id, huge.data(), huge.size())->size(), kMaxExternalText);
}

TEST(Zoom, AWheelTurnStepsOneSixtyFourthWithinTheLimits) {
  struct Case {
    int zoom, delta, expected;
  } cases[] = {{64, 120, 65}, {64, -120, 63}, {2, -120, 2}, {4096, 120, 4096}, {64, 0, 64}, {64, 360, 65}};
  for (const auto& c : cases) EXPECT_EQ(ZoomAfterWheel(c.zoom, c.delta), c.expected);
}

}  // namespace
