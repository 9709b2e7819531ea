/*
 * Parses decimal and hexadecimal integers from C strings, and turns broken-down calendar fields
 * into seconds since 1970.
 */
#include "core/numbers.h"

int32_t ParseInt(const char* s) {
  while (*s == ' ' || (*s >= 8 && *s <= 13)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  // Digits accumulate in an unsigned value, so overflow wraps instead of being undefined; the sign
  // is then applied by unsigned negation.
  uint32_t value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) value = value * 10u + static_cast<uint32_t>(*s - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

int HexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

uint32_t ParseHex(const char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n') ++s;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
  uint32_t value = 0;
  for (;; ++s) {
    unsigned char c = static_cast<unsigned char>(*s);
    bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit) break;
    // Each digit shifts the earlier ones up four bits, so of a longer run of digits only the last
    // eight remain.
    value = value << 4 | static_cast<uint32_t>(HexDigitValue(c));
  }
  return value;
}

uint32_t CalendarToUnix(const CalendarFields& f) {
  if (f.year < 70 || f.year > 137) return 0;
  static const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int year = f.year + 1900;
  int month = f.month < 0 ? 0 : (f.month > 11 ? 11 : f.month);
  // Example: 1 March 1972 (year 72, month 2, day 1) gives 730 days for 1970 and 1971, plus 0 leap
  // days before 1972 and 59 for January and February; the leap-day step below adds 1, making 790
  // days.
  int64_t days = int64_t(year - 1970) * 365 + (year - 1969) / 4;  // leap days before this year (1970..2037)
  days += kDaysBeforeMonth[month] + int64_t(f.day) - 1;  // 64-bit: the fields may be any int
  if (month > 1 && year % 4 == 0) ++days;
  int64_t seconds = ((days * 24 + f.hours) * 60 + f.minutes) * 60 + f.seconds;
  return seconds < 0 || seconds > int64_t(UINT32_MAX) ? 0 : static_cast<uint32_t>(seconds);
}
