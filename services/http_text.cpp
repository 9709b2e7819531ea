/*
 * Text helpers of the server: dates in the header form, numbers with thousands commas, HTML
 * escaping and ASCII case-insensitive comparison. HeaderDate turns Unix seconds into calendar time
 * through platform::CalendarFromUnix and formats it with DateText. The three comparisons all fold
 * case through Fold, so they agree with each other.
 */
#include "services/http_text.h"

#include <cstdio>

#include "platform/clock_override.h"

namespace http {
namespace {

constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Lowers only A to Z; every other byte, including those above 127, is returned as is.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string DateText(const platform::CalendarTime& t) {
  // A weekday outside 0..6 or a month outside 1..12 falls back to Sunday or January instead of
  // reading outside the tables.
  const char* weekday = kWeekdays[t.weekday >= 0 && t.weekday < 7 ? t.weekday : 0];
  const char* month = kMonths[t.month >= 1 && t.month <= 12 ? t.month - 1 : 0];
  char text[64];
  // %.3s cuts the names to three letters; the year is padded to four digits and the day is not
  // padded.
  std::snprintf(text, sizeof text, "%.3s, %u %.3s %04d %02u:%02u:%02u", weekday, static_cast<unsigned>(t.day), month,
                t.year, static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute),
                static_cast<unsigned>(t.second));
  return text;
}

std::string HeaderDate(int64_t unixSeconds) { return DateText(platform::CalendarFromUnix(unixSeconds)) + " GMT"; }

std::string WithCommas(uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before digit i when the digits left are a multiple of three: "1234567" gets one
    // before index 1 (6 left) and index 4 (3 left); 999 gets none.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool LessNoCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Folded bytes are compared as unsigned, so bytes above 127 sort after ASCII.
    unsigned char x = static_cast<unsigned char>(Fold(a[i])), y = static_cast<unsigned char>(Fold(b[i]));
    if (x != y) return x < y;
  }
  // With an equal common part the shorter sorts first, "abc" before "abcd"; equal texts give
  // false.
  return a.size() < b.size();
}

}  // namespace http
