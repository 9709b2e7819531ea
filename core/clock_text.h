#pragma once
// The clock texts of the tool window and Internet time: 1000 beats a day, the
// beat day starting at midnight of UTC+1, shown as "@" and three digits.
#include <string>

#include "platform/clock.h"

// The [Options] `Meter` modes that show a clock; while one of them is in force
// a one-second timer refreshes it, other modes stop that timer.
inline constexpr int kMeterDateClock = 6;  // "Sun, Mar 1  3:07.PM  @512"
inline constexpr int kMeterTimeClock = 7;  // "15:07:09  @512"
bool IsClockMode(int meterMode);

// The beat of the day (0..999) at the UTC time `utc`:
// (((hour + 1) * 60 + minute) * 60 + second) * 1000 / 86400, modulo 1000.
int InternetBeat(const platform::CalendarTime& utc);
// "@%03d" of `beat`.
std::string BeatText(int beat);

// The clock text of `meterMode` at local time `local`, with the Internet time of
// `utc` (the same moment in UTC); an empty text for other modes.
// Mode 6: weekday and month (three letters), day, hour on a 12-hour clock that
// is reduced by 12 only above 12 (midnight shows 0, noon 12 PM), minutes, a
// separator that is '.' on odd seconds and ' ' on even ones, "AM"/"PM", beat.
// Mode 7: hours, minutes and seconds on the 24-hour clock, beat.
std::string ClockText(int meterMode, const platform::CalendarTime& local, const platform::CalendarTime& utc);
// The same at the current time (platform::LocalNow and UtcNow).
std::string ClockTextNow(int meterMode);

// The beat converter. A time of day on the 24-hour clock.
struct TimeOfDay {
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;
  bool operator==(const TimeOfDay&) const = default;
};
// The local time of day at which `beat` (taken modulo 1000) begins, rounded up
// to the next whole second, where local time is UTC + `utcOffsetMinutes`.
TimeOfDay BeatToLocalTime(int beat, int utcOffsetMinutes);
// The beat in progress at the local time of day `local` (fields beyond their
// range wrap around the day).
int LocalTimeToBeat(const TimeOfDay& local, int utcOffsetMinutes);
// Local time minus UTC, in minutes, at present.
int LocalUtcOffsetMinutes();
