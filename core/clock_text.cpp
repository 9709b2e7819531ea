/*
 * Builds the tool window's clock texts and converts between Internet beats and local times of day.
 * Every conversion passes through the UTC second of the day. BeatOfUtcSecond shifts that second by
 * an hour and scales 86400 seconds onto 1000 beats. BeatToLocalTime runs this backwards and then
 * adds the offset, while LocalTimeToBeat subtracts the offset first. LocalUtcOffsetMinutes gets
 * the offset by comparing two platform readings.
 */
#include "core/clock_text.h"

#include "core/text_format.h"

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr const char* kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// `value` brought into 0..modulus-1.
int Wrap(int value, int modulus) { return (value % modulus + modulus) % modulus; }

int SecondOfDay(const platform::CalendarTime& t) { return (t.hour * 60 + t.minute) * 60 + t.second; }

// Integer division truncates, so the result is the beat in progress: 12:00:00 UTC is second 43200,
// plus 3600 gives 46800, and 46800 * 1000 / 86400 is 541.
int BeatOfUtcSecond(int utcSecond) { return (utcSecond + 3600) * 1000 / kSecondsPerDay % 1000; }

// -1, 0 or 1 as the date of `a` lies before, on or after that of `b`.
int CompareDates(const platform::CalendarTime& a, const platform::CalendarTime& b) {
  int x[3] = {a.year, a.month, a.day}, y[3] = {b.year, b.month, b.day};
  for (int i = 0; i < 3; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

}  // namespace

bool IsClockMode(int meterMode) { return meterMode == kMeterDateClock || meterMode == kMeterTimeClock; }

int InternetBeat(const platform::CalendarTime& utc) { return BeatOfUtcSecond(SecondOfDay(utc)); }

std::string BeatText(int beat) { return FormatString("@%03d", beat); }

std::string ClockText(int meterMode, const platform::CalendarTime& local, const platform::CalendarTime& utc) {
  int beat = InternetBeat(utc);
  if (meterMode == kMeterDateClock) {
    unsigned hour = unsigned(local.hour > 12 ? local.hour - 12 : local.hour);
    // Wrap keeps the weekday and month indexes inside the name tables even when fields are out of
    // range, and %.3s cuts each name to three letters.
    return FormatString("%.3s, %.3s %u  %u:%02u%c%s  @%03d", kWeekdays[Wrap(local.weekday, 7)],
                        kMonths[Wrap(local.month - 1, 12)], unsigned(local.day), hour, unsigned(local.minute),
                        local.second % 2 ? '.' : ' ', local.hour >= 12 ? "PM" : "AM", beat);
  }
  if (meterMode == kMeterTimeClock)
    return FormatString("%02u:%02u:%02u  @%03d", unsigned(local.hour), unsigned(local.minute), unsigned(local.second),
                        beat);
  return {};
}

std::string ClockTextNow(int meterMode) { return ClockText(meterMode, platform::LocalNow(), platform::UtcNow()); }

TimeOfDay BeatToLocalTime(int beat, int utcOffsetMinutes) {
  // Rounded up to a whole second: beat 512 starts 512 * 86400 / 1000 = 44236.8 seconds into the
  // beat day, giving 44237, which is 11:17:17 UTC and 12:17:17 at offset 60.
  int second = (Wrap(beat, 1000) * kSecondsPerDay + 999) / 1000;  // into the beat day
  int utcSecond = Wrap(second - 3600, kSecondsPerDay);              // the beat day starts at 23:00 UTC
  // Wrapping the offset into 0..1439 turns a negative offset into an addition, so -300 adds 1140
  // minutes, the same as subtracting five hours within a day.
  int local = Wrap(utcSecond + Wrap(utcOffsetMinutes, 1440) * 60, kSecondsPerDay);
  return {unsigned(local / 3600), unsigned(local / 60 % 60), unsigned(local % 60)};
}

int LocalTimeToBeat(const TimeOfDay& local, int utcOffsetMinutes) {
  int second = int((local.hour * 60 + local.minute) * 60 + local.second) % kSecondsPerDay;
  return BeatOfUtcSecond(Wrap(second - Wrap(utcOffsetMinutes, 1440) * 60, kSecondsPerDay));
}

int LocalUtcOffsetMinutes() {
  platform::CalendarTime utc = platform::UtcNow();
  platform::CalendarTime local = platform::LocalNow();
  // Differing dates add or remove one day: local 01:00 on the next date against 23:00 UTC gives
  // 3600 - 82800 + 86400 = 7200 seconds, which is 120 minutes.
  int seconds = SecondOfDay(local) - SecondOfDay(utc) + CompareDates(local, utc) * kSecondsPerDay;
  return (seconds + (seconds < 0 ? -30 : 30)) / 60;  // the two readings may straddle a second
}
