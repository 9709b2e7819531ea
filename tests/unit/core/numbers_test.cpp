#include "core/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(ParseInt, ReadsASignedDecimalPrefix) {
  const struct {
    const char* text;
    int32_t expected;
  } rows[] = {
      {"42", 42},
      {"  \t\r\n\v\f\b-17x", -17},  // every blank is skipped, backspace included
      {"+5", 5},
      {"-0", 0},
      {"007", 7},
      {"12 34", 12},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"- 5", 0},
      {"+-5", 0},
      {"\x01" "5", 0},  // other control bytes are not blanks
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", INT32_MIN},  // no overflow check: wraps
      {"4294967297", 1},
  };
  for (const auto& row : rows) EXPECT_EQ(ParseInt(row.text), row.expected) << row.text;
}

TEST(ParseHex, ReadsStoredIntegers) {
  const struct {
    const char* text;
    uint32_t expected;
  } rows[] = {
      {"0x1F", 0x1F},
      {"1f", 0x1F},
      {" \t\r\n0XfF", 0xFF},
      {"100", 0x100},  // no decimal form
      {"0x", 0},
      {"0x0x5", 0},
      {"-1", 0},  // no sign
      {"\v1", 0},  // only space, tab, CR and LF are skipped
      {"FFFFFFFF", 0xFFFFFFFF},
      {"123456789", 0x23456789},  // the high digit falls off
      {"0x12g4", 0x12},
      {"", 0},
  };
  for (const auto& row : rows) EXPECT_EQ(ParseHex(row.text), row.expected) << row.text;
}

TEST(HexDigitValue, DigitsAndEverythingElse) {
  const std::string digits = "0123456789abcdef", upper = "ABCDEF";
  for (size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(HexDigitValue(digits[i]), int(i));
  for (size_t i = 0; i < upper.size(); ++i) EXPECT_EQ(HexDigitValue(upper[i]), int(i) + 10);
  const int others[] = {'/', ':', '@', 'G', '`', 'g', ' ', '\0', 0xC4};
  for (int c : others)
    EXPECT_EQ(HexDigitValue(c), 0) << int(c);
}

TEST(CalendarToUnix, CountsSecondsSince1970) {
  const struct {
    CalendarFields fields;  // seconds, minutes, hours, day, month 0..11, years since 1900
    uint32_t expected;
  } rows[] = {
      {{0, 0, 0, 1, 0, 70}, 0},
      {{59, 59, 23, 31, 11, 72}, 94694399},      // end of the first leap year
      {{0, 0, 0, 1, 2, 100}, 951868800},         // 2000 is a leap year
      {{56, 34, 12, 29, 1, 124}, 1709210096},    // 29 February 2024
      {{20, 13, 22, 14, 10, 123}, 1700000000},
      {{59, 59, 23, 31, 11, 137}, 2145916799},   // the last day it knows
      {{0, 0, 0, 32, 0, 70}, 31 * 86400},        // fields count on past their range
      {{0, 0, 0, 1, 0, 69}, 0},                  // years outside 1970..2037
      {{0, 0, 0, 1, 0, 138}, 0},
      {{0, 0, -1, 1, 0, 70}, 0},                 // before 1970
      {{0, 0, 0, INT_MIN, 0, 100}, 0},           // absurd fields give 0, not garbage
      {{0, 0, 0, INT_MAX, 0, 100}, 0},
      {{INT_MAX, INT_MAX, INT_MAX, 1, 0, 137}, 0},
  };
  for (const auto& row : rows) {
    const CalendarFields& f = row.fields;
    EXPECT_EQ(CalendarToUnix(f), row.expected)
        << f.year << "/" << f.month << "/" << f.day << " " << f.hours << ":" << f.minutes << ":" << f.seconds;
  }
}

}  // namespace
