/*
 * Checks the clock text: the Internet beat for a UTC time, the string each clock mode shows, the
 * text read from an injected test clock, and the conversion between beats and local times at an
 * offset in minutes. At and On build CalendarTime values holding only the fields a row needs. The
 * InjectedClock fixture installs its TestClock before each test and removes it after, so
 * ClockTextNow reads that clock's seconds while a test moves them on.
 */
#include "core/clock_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::CalendarTime;

CalendarTime At(int hour, int minute, int second) {
  CalendarTime t;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

CalendarTime On(int year, int month, int day, int weekday, int hour, int minute, int second) {
  CalendarTime t = At(hour, minute, second);
  t.year = year;
  t.month = month;
  t.day = day;
  t.weekday = weekday;
  return t;
}

// The rows count 86.4-second beats from 23:00 UTC: 23:30 is 1800 s in, and 1800 / 86.4 = 20.8, so
// beat 20; midnight is 3600 s in, giving 41; 23:01:26 is 86 s in and still beat 0, while 23:01:27
// is beat 1.
TEST(InternetTime, BeatOfTheDayFromUtc) {
  const struct {
    CalendarTime utc;
    int beat;
    const char* text;
  } rows[] = {
      {At(23, 30, 0), 20, "@020"},  {At(23, 0, 0), 0, "@000"},   {At(22, 59, 59), 999, "@999"},
      {At(0, 0, 0), 41, "@041"},    {At(12, 0, 0), 541, "@541"}, {At(22, 13, 20), 967, "@967"},
      {At(23, 1, 26), 0, "@000"},   {At(23, 1, 27), 1, "@001"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(InternetBeat(row.utc), row.beat);
    EXPECT_EQ(BeatText(InternetBeat(row.utc)), row.text);
  }
}

// Mode 6 gives the date, a 12-hour time and the beat, and mode 7 gives a 24-hour time and the
// beat. Modes 5 and 0 give an empty string, which must also make IsClockMode false. A one-digit
// hour is followed by a dot rather than a space before AM or PM.
TEST(ClockText, DateAndTimeModes) {
  const struct {
    int mode;
    CalendarTime local, utc;
    const char* expected;
  } rows[] = {
      {6, On(2023, 11, 14, 2, 22, 13, 20), At(22, 13, 20), "Tue, Nov 14  10:13 PM  @967"},
      {7, On(2023, 11, 14, 2, 22, 13, 20), At(22, 13, 20), "22:13:20  @967"},
      {6, On(2026, 3, 1, 0, 0, 5, 7), At(0, 5, 7), "Sun, Mar 1  0:05.AM  @045"},  // midnight is hour 0
      {7, On(2026, 3, 1, 0, 0, 5, 7), At(0, 5, 7), "00:05:07  @045"},
      {6, On(2026, 9, 5, 6, 12, 0, 0), At(12, 0, 0), "Sat, Sep 5  12:00 PM  @541"},
      {6, On(2026, 1, 31, 3, 13, 9, 59), At(13, 9, 59), "Wed, Jan 31  1:09.PM  @590"},
      {6, On(2026, 12, 24, 4, 11, 59, 58), At(11, 59, 58), "Thu, Dec 24  11:59 AM  @541"},
      // Local time one day ahead of UTC: the beat still follows UTC.
      {6, On(2023, 11, 15, 3, 0, 13, 21), At(22, 13, 21), "Wed, Nov 15  0:13.AM  @967"},
      {5, On(2023, 11, 14, 2, 22, 13, 20), At(22, 13, 20), ""},
      {0, On(2023, 11, 14, 2, 22, 13, 20), At(22, 13, 20), ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ClockText(row.mode, row.local, row.utc), row.expected) << row.mode << ": " << row.expected;
    EXPECT_EQ(IsClockMode(row.mode), *row.expected != 0);
  }
}

// Installs a test clock for the life of the fixture.
class InjectedClock : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetTestClock(&clock); }
  void TearDown() override { platform::SetTestClock(nullptr); }
  platform::TestClock clock{0, 1700000000};  // 2023-11-14 22:13:20 UTC, a Tuesday
};

// The expected strings match the mode 7 and mode 6 rows for the same instant. Adding 61 s gives
// 22:14:21, which is 83661 s after 23:00 UTC; 83661 / 86.4 = 968.3, so beat 968.
TEST_F(InjectedClock, ClockTextReadsIt) {
  EXPECT_EQ(ClockTextNow(kMeterTimeClock), "22:13:20  @967");
  EXPECT_EQ(ClockTextNow(kMeterDateClock), "Tue, Nov 14  10:13 PM  @967");
  EXPECT_EQ(LocalUtcOffsetMinutes(), 0);  // the test clock's local time is UTC
  clock.unixSeconds += 61;
  EXPECT_EQ(ClockTextNow(kMeterTimeClock), "22:14:21  @968");
}

// Reads the machine's real zone, so the test only checks the bounds: UTC-12 to UTC+14, in whole
// quarter hours.
TEST(BeatConverter, RealOffsetIsAWholeTimeZone) {
  int offset = LocalUtcOffsetMinutes();
  EXPECT_GE(offset, -12 * 60);
  EXPECT_LE(offset, 14 * 60);
  EXPECT_EQ(offset % 15, 0);
}

// Beat 999 is 86313.6 s, rounded up to 86314 s after 23:00 UTC, which is 22:58:34. Beat 500 at +60
// is 11:00 UTC, so 12:00 local.
TEST(BeatConverter, BeatToLocalTime) {
  const struct {
    int beat;
    int offsetMinutes;
    TimeOfDay local;
  } rows[] = {
      {0, 0, {23, 0, 0}},     {1, 0, {23, 1, 27}},  // 86.4 s rounded up to the next second
      {999, 0, {22, 58, 34}}, {500, 60, {12, 0, 0}}, {0, -300, {18, 0, 0}},
      {0, 330, {4, 30, 0}},   {0, 60, {0, 0, 0}},    {-1, 0, {22, 58, 34}},  // beats wrap
      {1000, 0, {23, 0, 0}},
  };
  for (const auto& row : rows) {
    TimeOfDay t = BeatToLocalTime(row.beat, row.offsetMinutes);
    EXPECT_EQ(t, row.local) << row.beat << " at " << row.offsetMinutes << ": " << t.hour << ":" << t.minute << ":"
                            << t.second;
  }
}

// 00:13:20 at +120 is 22:13:20 UTC, which is beat 967.
TEST(BeatConverter, LocalTimeBackToBeat) {
  EXPECT_EQ(LocalTimeToBeat({22, 13, 20}, 0), 967);
  EXPECT_EQ(LocalTimeToBeat({0, 13, 20}, 120), 967);
  EXPECT_EQ(LocalTimeToBeat({17, 13, 20}, -300), 967);
  EXPECT_EQ(LocalTimeToBeat({23, 59, 59}, 60), 999);
  // With local time equal to UTC the converter agrees with the clock's beat all day.
  for (int second = 0; second < 86400; ++second) {
    CalendarTime utc = At(second / 3600, second / 60 % 60, second % 60);
    TimeOfDay local{unsigned(utc.hour), unsigned(utc.minute), unsigned(utc.second)};
    ASSERT_EQ(LocalTimeToBeat(local, 0), InternetBeat(utc)) << second;
  }
}

// Includes half- and quarter-hour offsets. Rounding up is what makes the round trip hold: beat 1
// starts at 86.4 s, and 87 s reads back as beat 1, while 86 s would read back as beat 0.
TEST(BeatConverter, RoundTripsEveryBeatInEveryZone) {
  for (int offset : {-720, -570, -300, 0, 60, 330, 345, 840}) {
    for (int beat = 0; beat < 1000; ++beat) {
      TimeOfDay t = BeatToLocalTime(beat, offset);
      ASSERT_LT(t.hour, 24u);
      ASSERT_LT(t.minute, 60u);
      ASSERT_LT(t.second, 60u);
      ASSERT_EQ(LocalTimeToBeat(t, offset), beat) << "offset " << offset;
    }
  }
}

}  // namespace
