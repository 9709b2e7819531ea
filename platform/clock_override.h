#pragma once
// Shared by the platform clocks: the test clock in force and the calendar
// arithmetic used to answer from it.
#include "platform/clock.h"

namespace platform {

const TestClock* CurrentTestClock();
// The calendar time (UTC) of `unixSeconds`.
CalendarTime CalendarFromUnix(int64_t unixSeconds);

}  // namespace platform
