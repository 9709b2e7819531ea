#pragma once
// The period of a timer whose setting counts minutes ([Options] PingMinutes,
// AutoAway, ResendAway).

// `minutes` x 60000 ms, or 0 (the timer does not run) for 0 or less. A value
// from the settings file may be anything: it is held to the longest period
// that still fits a signed 32-bit millisecond count (35791 minutes), so the
// multiplication never overflows into a short or negative period.
unsigned MinutePeriodMs(int minutes);
