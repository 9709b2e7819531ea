/*
 * Checks the ping timer's period and its per-tick decision, and which timers the first close pass
 * stops.
 */
#include "ui/main_timers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PingTimer, PeriodAndTick) {
  // The period is minutes times 60000 ms, and zero or negative minutes give 0. A huge setting is
  // held to 35791 minutes, the largest count whose milliseconds stay below 2^31.
  EXPECT_EQ(PingPeriodMs(13), 780000u);
  EXPECT_EQ(PingPeriodMs(0), 0u);
  EXPECT_EQ(PingPeriodMs(-3), 0u);
  EXPECT_EQ(PingPeriodMs(0x7FFFFFFF), 35791u * 60000u) << "a huge setting does not overflow";

  struct Case {
    int minutes;
    bool socket;
    bool sendPing, stop;
  } cases[] = {{13, true, true, false}, {13, false, false, false}, {0, true, false, true}, {0, false, false, true}};
  // Each case logs a mark. A ping goes out only with a positive period and an open socket, and a
  // zero period stops the timer.
  for (const auto& c : cases) {
    PingTick tick = PingTickAction(c.minutes, c.socket);
    EXPECT_TRUE(tick.logMark);
    EXPECT_EQ(tick.sendPing, c.sendPing);
    EXPECT_EQ(tick.stopTimer, c.stop);
  }
}

TEST(CloseTimers, TheFirstPassStopsTheRecurringTimers) {
  for (unsigned timer : {1u, 3u, 4u, 5u, 6u, 13u, 20u, 21u})
    EXPECT_NE(std::find(kTimersStoppedAtClose.begin(), kTimersStoppedAtClose.end(), timer),
              kTimersStoppedAtClose.end())
        << timer;
  // kTimerSocketClose stays out of the list so the socket-close timer can still run after the
  // first pass.
  EXPECT_EQ(std::find(kTimersStoppedAtClose.begin(), kTimersStoppedAtClose.end(), kTimerSocketClose),
            kTimersStoppedAtClose.end())
      << "the socket is still closed for good";
}

}  // namespace
