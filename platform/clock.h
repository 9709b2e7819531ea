#pragma once
// Clock and ticks. Every time-based rule of the program reads the time through
// these calls, so tests can set the time instead of sleeping (SetTestClock).
#include <cstdint>

namespace platform {

struct CalendarTime {
  int year = 1970;   // e.g. 2026
  int month = 1;     // 1..12
  int day = 1;       // 1..31
  int hour = 0;      // 0..23
  int minute = 0;    // 0..59
  int second = 0;    // 0..59
  int weekday = 4;   // 0 = Sunday
  int millisecond = 0;
};

// Milliseconds since an arbitrary start; wraps after 49 days like GetTickCount.
uint32_t TickMs();
// Seconds since 1970-01-01 00:00 UTC.
int64_t UnixNow();
CalendarTime UtcNow();
CalendarTime LocalNow();
// The processor's high-resolution counter and its frequency (counts a second).
uint64_t PerfCounter();
uint64_t PerfFrequency();
// The processor's own cycle counter (its rate is measured by calibration).
uint64_t CpuTicks();

// A clock set by a test: while installed, TickMs, UnixNow, UtcNow and LocalNow
// answer from it (local time equals UTC). Pass nullptr to return to the real clock.
struct TestClock {
  uint32_t tickMs = 0;
  int64_t unixSeconds = 0;
};
void SetTestClock(const TestClock* clock);

}  // namespace platform
