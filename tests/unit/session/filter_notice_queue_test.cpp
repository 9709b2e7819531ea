// The filters' notices kept for the user-interface thread: what waits, when
// the thread is woken, and notices from several threads at once.
#include "session/filter_notice_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The wake callback counts its calls and reports success, so the count shows how often the queue
// asked the window to wake.
TEST(FilterNoticeQueueTest, KeepsWhatTheWindowMustShowAndWakesOncePerTake) {
  int wakes = 0;
  FilterNoticeQueue queue([&] {
    ++wakes;
    return true;
  });
  EXPECT_FALSE(queue.TakePending().ignoreCount) << "nothing waits at first";

  queue.IgnoreCount(3);
  queue.ManualIgnore("spammer", "7 days.");
  queue.IgnoreMacro("spammer");
  queue.IgnoreCount(4);
  // Each CountDropped call is one dropped line, so calls of 10 and 5 bytes give 2 lines and 15
  // bytes.
  queue.CountDropped(10);
  queue.CountDropped(5);
  queue.ManualIgnore("later", "1 day.");
  EXPECT_EQ(wakes, 1) << "one wake until the window took what waits";
  FilterNoticeQueue::Pending pending = queue.TakePending();
  EXPECT_EQ(pending.ignoreCount, 4u) << "the latest count only";
  ASSERT_EQ(pending.macros.size(), 1u);
  EXPECT_EQ(pending.macros[0].name, "spammer");
  EXPECT_EQ(pending.macros[0].duration, "7 days.") << "the macro keeps its own ignore's values";
  EXPECT_EQ(queue.DroppedLines(), 2u);
  EXPECT_EQ(queue.DroppedBytes(), 15u);
  EXPECT_EQ(queue.LastIgnoredUser(), "later");
  EXPECT_EQ(queue.LastIgnoreDays(), "1 day.");

  pending = queue.TakePending();
  EXPECT_FALSE(pending.ignoreCount) << "taken once";
  EXPECT_TRUE(pending.macros.empty());
  queue.CountDropped(1);
  queue.ManualIgnore("other", "this session only.");
  EXPECT_EQ(wakes, 1) << "statistics and macro values need no wake";
  // After the take, this new macro request is what asks for a wake again, making the second one.
  queue.IgnoreMacro("other");
  EXPECT_EQ(wakes, 2);
}

// The first wake returns false, so the queue counts no wake as asked and the next IgnoreCount
// tries again; both calls reach the callback.
TEST(FilterNoticeQueueTest, AFailedWakeIsAskedAgainByTheNextNotice) {
  bool posts = false;
  int wakes = 0;
  FilterNoticeQueue queue([&] {
    ++wakes;
    return posts;
  });
  queue.IgnoreCount(1);
  posts = true;
  queue.IgnoreCount(2);
  EXPECT_EQ(wakes, 2) << "the lost wake is not counted as asked";
  EXPECT_EQ(queue.TakePending().ignoreCount, 2u);
}

TEST(FilterNoticeQueueTest, WaitingMacrosAreBounded) {
  FilterNoticeQueue queue([] { return true; });
  // Five requests beyond the bound arrive before any take.
  for (size_t i = 0; i < kMaxWaitingIgnoreMacros + 5; ++i) queue.IgnoreMacro("user" + std::to_string(i));
  std::vector<FilterNoticeQueue::IgnoreMacroRequest> macros = queue.TakePending().macros;
  ASSERT_EQ(macros.size(), kMaxWaitingIgnoreMacros);
  EXPECT_EQ(macros.front().name, "user0") << "the oldest are kept";
  queue.IgnoreMacro("later");
  macros = queue.TakePending().macros;
  ASSERT_EQ(macros.size(), 1u) << "room again after a take";
  EXPECT_EQ(macros[0].name, "later");
}

// Session threads notify while the user-interface thread takes on each wake:
// nothing is counted twice or lost, and whatever waits at the end was woken for.
TEST(FilterNoticeQueueTest, NoticesFromManyThreadsReachTheWindow) {
  // Four senders of 2000 rounds each give 8000 dropped lines of 3 bytes, 24000 bytes, and one
  // macro per sender.
  constexpr int kThreads = 4;
  constexpr int kEach = 2000;
  std::atomic<int> wakes{0};
  FilterNoticeQueue queue([&] {
    wakes.fetch_add(1);
    return true;
  });
  std::atomic<bool> done{false};
  int taken = 0;
  size_t macros = 0;
  std::thread window([&] {
    // The window takes once per counted wake, and after the senders end it keeps going until every
    // wake so far has been matched by a take.
    while (!done.load() || wakes.load() > taken) {
      if (wakes.load() == taken) {
        std::this_thread::yield();
        continue;
      }
      ++taken;
      FilterNoticeQueue::Pending pending = queue.TakePending();
      macros += pending.macros.size();
      (void)queue.LastIgnoredUser();
    }
  });
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([&queue, t] {
      for (int i = 0; i < kEach; ++i) {
        queue.CountDropped(3);
        queue.IgnoreCount(static_cast<size_t>(i));
        queue.ManualIgnore("user" + std::to_string(t), "1 day.");
        // Each sender queues its macro once, halfway through its rounds.
        if (i == kEach / 2) queue.IgnoreMacro("user" + std::to_string(t));
      }
    });
  for (std::thread& sender : senders) sender.join();
  // done is set only after every sender joined, so no wake can follow it and the window's last
  // passes cover them all.
  done = true;
  window.join();
  EXPECT_EQ(queue.DroppedLines(), static_cast<uint64_t>(kThreads * kEach));
  EXPECT_EQ(queue.DroppedBytes(), static_cast<uint64_t>(3 * kThreads * kEach));
  EXPECT_EQ(macros, static_cast<size_t>(kThreads)) << "every macro taken once";
  FilterNoticeQueue::Pending rest = queue.TakePending();
  EXPECT_FALSE(rest.ignoreCount) << "what waited at the end was woken for and taken";
  EXPECT_EQ(queue.LastIgnoreDays(), "1 day.");
}

}  // namespace
