#pragma once
// Numbers from text.

#include <cstdint>

// Skips blanks (space, 8..13), takes an optional '+' or '-', then decimal
// digits up to the first other byte. Overflow wraps silently.
int32_t ParseInt(const char* s);

// The reader of stored integers: skips spaces, tabs, CR and LF, an optional
// "0x" or "0X", then takes hexadecimal digits of either case up to the first
// other byte. There is no sign and no decimal form: "100" reads as 256.
uint32_t ParseHex(const char* s);

// 0..15 for a hexadecimal digit, 0 for any other byte.
int HexDigitValue(unsigned char c);

// Broken-down time as the C library keeps it.
struct CalendarFields {
  int seconds = 0;
  int minutes = 0;
  int hours = 0;
  int day = 1;    // 1..31
  int month = 0;  // 0..11
  int year = 70;  // years since 1900
};

// Seconds since 1970-01-01 00:00 with no time-zone shift; years outside 70..137
// and results below 0 or beyond 32 bits give 0. Fields out of their range
// (other than the month, which is clamped) count on: day 32 of January is
// February 1.
uint32_t CalendarToUnix(const CalendarFields& fields);
