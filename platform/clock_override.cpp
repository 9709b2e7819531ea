/*
 * Holds the test clock in force as an atomic pointer and turns Unix seconds into a UTC calendar
 * time. The clock is kept by pointer, so it must outlive its installation.
 */
#include "platform/clock_override.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<const TestClock*> g_testClock{nullptr};
}

void SetTestClock(const TestClock* clock) { g_testClock.store(clock); }

const TestClock* CurrentTestClock() { return g_testClock.load(); }

// Days-from-civil inverse (proleptic Gregorian calendar).
CalendarTime CalendarFromUnix(int64_t unixSeconds) {
  int64_t days = unixSeconds / 86400;
  int64_t rest = unixSeconds % 86400;
  // Division truncates toward zero, so a negative time moves to the previous day: -1 gives day -1
  // at 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  CalendarTime t;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  // Day 0 gives (0 + 11) % 7 = 4; adding 11 keeps remainders down to -6 positive.
  t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // Counting from 0000-03-01 puts the leap day at the end of each year; an era is 400 years, or
  // 146097 days.
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Months count from March as mp 0, so mp 10 and 11 are January and February of the next year.
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

}  // namespace platform
