/*
 * Turns a minute count from the settings into a timer period in milliseconds.
 */
#include "core/minute_period.h"

unsigned MinutePeriodMs(int minutes) {
  if (minutes <= 0) return 0;
  constexpr int kMaxMinutes = 0x7FFFFFFF / 60000;
  return static_cast<unsigned>(minutes > kMaxMinutes ? kMaxMinutes : minutes) * 60000u;
}
