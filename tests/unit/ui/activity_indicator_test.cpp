/*
 * Checks two small UI counters. ActivityIndicator decides, for each activity change at a given
 * millisecond, whether to redraw, how long a dimming timer should run and when to stop it.
 * ManagerCount keeps a count of secondary windows that stays at zero or above, together with the
 * caption that shows it.
 */
#include "ui/activity_indicator.h"

#include <gtest/gtest.h>

#include "ui/manager_count.h"

namespace {

TEST(ActivityIndicator, StaysLitForItsMinimumTime) {
  struct Case {
    unsigned minLit;
    uint64_t idleAt;
    bool dimNow;
    unsigned timer;
  } cases[] = {
      {kReceiveMinLitMs, 1000 + 25, true, 0},
      {kReceiveMinLitMs, 1000 + 20, true, 0},
      {kReceiveMinLitMs, 1000 + 5, false, 15},
      {kSendMinLitMs, 1000 + 10, false, 40},
      {kSendMinLitMs, 1000, false, 50},
  };
  // Each case lights at 1000 ms and goes idle at idleAt. Receive dims at once after 20 or 25 ms
  // but sets a 15 ms timer after 5 ms, so its minimum is 20 ms. Send asks for 40 ms after 10 ms
  // and 50 ms after 0, so its minimum is 50 ms.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.idleAt);
    ActivityIndicator indicator(c.minLit);
    ActivityIndicator::Step on = indicator.Change(true, 1000);
    EXPECT_TRUE(on.show);
    EXPECT_TRUE(on.lit);
    ActivityIndicator::Step off = indicator.Change(false, c.idleAt);
    EXPECT_EQ(off.show, c.dimNow);
    EXPECT_FALSE(off.lit);
    EXPECT_EQ(off.timerMs, c.timer);
    EXPECT_EQ(indicator.Lit(), !c.dimNow);
    if (!c.dimNow) {
      ActivityIndicator::Step due = indicator.TimerDue();
      EXPECT_TRUE(due.show);
      EXPECT_FALSE(due.lit);
      EXPECT_TRUE(due.stopTimer);
      EXPECT_FALSE(indicator.Lit());
    }
  }
}

TEST(ActivityIndicator, NewActivityCancelsAPendingDim) {
  ActivityIndicator indicator(kSendMinLitMs);
  indicator.Change(true, 0);
  // Lit at 0 and idle at 10, with a 50 ms minimum, so 40 ms remain.
  EXPECT_EQ(indicator.Change(false, 10).timerMs, 40u);
  ActivityIndicator::Step again = indicator.Change(true, 20);
  EXPECT_FALSE(again.show) << "already lit";
  EXPECT_TRUE(again.stopTimer);
  EXPECT_FALSE(indicator.TimerDue().show) << "nothing is pending any more";
  EXPECT_TRUE(indicator.Lit());
  // Is idle at 20, still within the 50 ms from 0, so nothing shows yet.
  EXPECT_FALSE(indicator.Change(false, 20).show);  // lit at 0, 20 ms < 50 ms
}

TEST(ActivityIndicator, IdleWhileDarkDoesNothing) {
  ActivityIndicator indicator(kReceiveMinLitMs);
  ActivityIndicator::Step step = indicator.Change(false, 5);
  EXPECT_FALSE(step.show);
  EXPECT_EQ(step.timerMs, 0u);
}

TEST(ManagerCount, CountsTheSecondaryWindows) {
  ManagerCount count;
  EXPECT_FALSE(count.Visible());
  EXPECT_EQ(count.Add(1), 1);
  EXPECT_TRUE(count.Visible());
  EXPECT_EQ(count.Caption("alice"), "(1) alice");
  EXPECT_EQ(count.Add(2), 3);
  // Adding -3 to 3 reaches exactly 0, which hides the count.
  EXPECT_EQ(count.Add(-3), 0);
  EXPECT_FALSE(count.Visible());
  EXPECT_EQ(count.Add(-1), 0) << "never below zero";
  // In these cases, only a count of 1 activates the last window.
  EXPECT_TRUE(ManagerCount::ActivatesLast(1));
  EXPECT_FALSE(ManagerCount::ActivatesLast(2));
  EXPECT_FALSE(ManagerCount::ActivatesLast(-1));
}

}  // namespace
