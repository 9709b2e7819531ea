#include "extras/away_timers.h"

#include <gtest/gtest.h>

namespace {

TEST(AwayTimers, PeriodsWhileConnected) {
  struct Case {
    int autoAway, resend;
    bool connected;
    unsigned autoAwayMs, resendMs;
  } cases[] = {
      {15, 0, true, 900000, 0},         {15, 2, true, 900000, 120000},
      {0, 2, true, 0, 0},               {15, 2, false, 0, 0},
      {-3, -3, true, 0, 0},             {0x7FFFFFFF, 0x7FFFFFFF, true, 35791u * 60000, 35791u * 60000},
      {35792, 1, true, 35791u * 60000, 60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.autoAway << "/" << c.resend << (c.connected ? " connected" : ""));
    const AwayPeriods periods = AwayPeriodsFor(c.autoAway, c.resend, c.connected);
    EXPECT_EQ(periods.autoAwayMs, c.autoAwayMs);
    EXPECT_EQ(periods.resendMs, c.resendMs);
  }
}

// The window's timer follows the plan step by step.
TEST(AwayTimers, TheWindowFollowsThePlan) {
  struct Step {
    AwayTimerRun wanted;
    TimerStep step;
  } steps[] = {
      {{false, 0, 0}, TimerStep::Keep},    // never started
      {{true, 60000, 1}, TimerStep::Start},
      {{true, 60000, 1}, TimerStep::Keep},  // asked again, nothing new
      {{true, 60000, 2}, TimerStep::Start}, // started again: a new countdown
      {{true, 120000, 2}, TimerStep::Start},// another period
      {{false, 120000, 2}, TimerStep::Stop},
      {{false, 120000, 2}, TimerStep::Keep},
      {{true, 120000, 2}, TimerStep::Start},// runs again with the same start count
  };
  AppliedTimer timer;
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    EXPECT_EQ(timer.Follow(s.wanted), s.step);
  }
}

}  // namespace
