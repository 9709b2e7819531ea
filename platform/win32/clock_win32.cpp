/*
 * Clock readings from the system, each checking first for a test clock. When one is set, ticks and
 * Unix seconds come from it, and both calendar times are derived from its Unix seconds instead of
 * being read from the system. The performance counter and its frequency are never overridden.
 */
#include <windows.h>

#include "platform/clock.h"
#include "platform/clock_override.h"

namespace platform {

namespace {
CalendarTime FromSystemTime(const SYSTEMTIME& st) {
  return CalendarTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wDayOfWeek,
                      st.wMilliseconds};
}
}  // namespace

uint32_t TickMs() {
  if (const TestClock* test = CurrentTestClock()) return test->tickMs;
  // GetTickCount wraps to zero after about 49.7 days, so ticks should be compared by unsigned
  // difference.
  return GetTickCount();
}

int64_t UnixNow() {
  if (const TestClock* test = CurrentTestClock()) return test->unixSeconds;
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  ULARGE_INTEGER t;
  t.LowPart = ft.dwLowDateTime;
  t.HighPart = ft.dwHighDateTime;
  // FILETIME counts 100 ns units since 1601; dividing by 10^7 gives seconds, and 11644473600
  // seconds is the span from 1601 to 1970, so a FILETIME of 116444736000000000 gives 0.
  return static_cast<int64_t>(t.QuadPart / 10000000ULL) - 11644473600LL;
}

CalendarTime UtcNow() {
  // Under a test clock the calendar comes from its Unix seconds; LocalNow does the same, so both
  // give the same fields.
  if (CurrentTestClock()) return CalendarFromUnix(UnixNow());
  SYSTEMTIME st;
  GetSystemTime(&st);
  return FromSystemTime(st);
}

CalendarTime LocalNow() {
  if (CurrentTestClock()) return CalendarFromUnix(UnixNow());
  SYSTEMTIME st;
  GetLocalTime(&st);
  return FromSystemTime(st);
}

uint64_t PerfCounter() {
  LARGE_INTEGER v;
  QueryPerformanceCounter(&v);
  return static_cast<uint64_t>(v.QuadPart);
}

uint64_t PerfFrequency() {
  LARGE_INTEGER v;
  QueryPerformanceFrequency(&v);
  return static_cast<uint64_t>(v.QuadPart);
}

}  // namespace platform
