/*
 * Reads the system clocks for millisecond ticks, Unix seconds, calendar time and a nanosecond
 * performance counter. When CurrentTestClock reports a test clock, ticks, seconds and calendar
 * time come from it instead, while the performance counter always reads the real monotonic clock.
 */
#include <time.h>

#include "platform/clock.h"
#include "platform/clock_override.h"

namespace platform {

namespace {
CalendarTime FromTm(const tm& t, long nanoseconds) {
  // tm counts years from 1900 and months from 0, so both are shifted, and milliseconds are the
  // nanoseconds divided by a million, so 123456789 ns gives 123.
  return CalendarTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday,
                      static_cast<int>(nanoseconds / 1000000)};
}
}  // namespace

uint32_t TickMs() {
  if (const TestClock* test = CurrentTestClock()) return test->tickMs;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The 64-bit millisecond count is cut to 32 bits, so the tick wraps to 0 after 2^32 ms, about
  // 49.7 days.
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

int64_t UnixNow() {
  if (const TestClock* test = CurrentTestClock()) return test->unixSeconds;
  return static_cast<int64_t>(time(nullptr));
}

// The current time broken down by `convert` (gmtime_r or localtime_r).
static CalendarTime Now(tm* (*convert)(const time_t*, tm*)) {
  // Under a test clock UtcNow and LocalNow both take this path, so `convert` is not used.
  if (CurrentTestClock()) return CalendarFromUnix(UnixNow());
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t;
  convert(&ts.tv_sec, &t);
  return FromTm(t, ts.tv_nsec);
}

CalendarTime UtcNow() { return Now(gmtime_r); }

CalendarTime LocalNow() { return Now(localtime_r); }

uint64_t PerfCounter() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Counts nanoseconds, which is why PerfFrequency returns one billion per second.
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t PerfFrequency() { return 1000000000ull; }

}  // namespace platform
