/*
 * Turns "Set-Cookie:" values into cookies, collects them in a CookieStore of at most kCookieMax
 * characters, and finds a named parameter inside a cookie. CookieFromSetCookie drops a cookie
 * whose leading expires attribute is at or before now. It uses ParseHttpDate, which tells the
 * three HTTP date forms apart by the comma after the weekday and by the separator after the day.
 * The small readers advance a shared string_view, and any failure among them makes the whole date
 * unparsed.
 */
#include "protocol/login_cookie.h"

#include <cstring>

#include "core/chars.h"
#include "core/strings.h"

namespace {

std::string_view SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

// Reads an unsigned decimal number of 1..`maxDigits` digits at `text`.
std::optional<int> TakeNumber(std::string_view& text, size_t maxDigits) {
  size_t n = 0;
  int value = 0;
  while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9') value = value * 10 + (text[n++] - '0');
  if (n == 0 || (n < text.size() && text[n] >= '0' && text[n] <= '9')) return std::nullopt;
  text.remove_prefix(n);
  return value;
}

std::optional<int> TakeMonth(std::string_view& text) {
  // Only three-letter names are known, matched in any case: "April" leaves "il", on which the next
  // step fails.
  static const char kMonths[] = "janfebmaraprmayjunjulaugsepoctnovdec";
  if (text.size() < 3) return std::nullopt;
  for (int m = 0; m < 12; ++m) {
    if (StrCompareNNoCase(text.data(), kMonths + 3 * m, 3) == 0) {
      text.remove_prefix(3);
      return m + 1;
    }
  }
  return std::nullopt;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// "hh:mm:ss" into seconds of the day.
std::optional<int> TakeTime(std::string_view& text) {
  auto h = TakeNumber(text, 2);
  if (!h || !TakeChar(text, ':')) return std::nullopt;
  auto m = TakeNumber(text, 2);
  if (!m || !TakeChar(text, ':')) return std::nullopt;
  auto s = TakeNumber(text, 2);
  // Seconds up to 60 are allowed for a leap second; 20:00:00 gives 72000.
  if (!s || *h > 23 || *m > 59 || *s > 60) return std::nullopt;
  return *h * 3600 + *m * 60 + *s;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Counting years from March puts the leap day last. For 1970-01-01 the year becomes 1969, the
  // era 4, the year of era 369, the day of year 306 and the day of era 135080, and 4 * 146097 +
  // 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<int64_t> Compose(int year, int month, int day, int seconds) {
  // Two-digit years pivot at 70, so 38 becomes 2038 and 70 becomes 1970. The day is checked
  // against its month, so 29 Feb 2100 is refused.
  if (year < 100) year += year < 70 ? 2000 : 1900;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return DaysFromCivil(year, month, day) * 86400 + seconds;
}

// The rest after the date: nothing but blanks and an optional zone name "GMT" or "UTC".
bool OnlyZoneLeft(std::string_view text) {
  text = SkipBlanks(text);
  // Any other zone name, or any text after the zone, leaves the date unparsed, and
  // CookieFromSetCookie then treats the cookie as not expired.
  if (text.size() >= 3 && (StrCompareNNoCase(text.data(), "GMT", 3) == 0 || StrCompareNNoCase(text.data(), "UTC", 3) == 0))
    text.remove_prefix(3);
  return SkipBlanks(text).empty();
}

}  // namespace

bool CookieStore::Add(std::string_view cookie) {
  // The separator counts only when the store already holds text: "a=1" plus "b=2" needs 3 + 2 + 3
  // = 8 characters.
  size_t joined = text_.size() + (text_.empty() ? 0 : 2) + cookie.size();
  if (joined > kCookieMax) return false;
  if (!text_.empty()) text_ += "; ";
  text_ += cookie;
  return true;
}

std::optional<int64_t> ParseHttpDate(std::string_view text) {
  text = SkipBlanks(text);
  // The weekday is not checked: skip the letters and the comma behind them.
  size_t letters = 0;
  while (letters < text.size() && ((text[letters] | 0x20) >= 'a' && (text[letters] | 0x20) <= 'z')) ++letters;
  if (letters == 0) return std::nullopt;
  text.remove_prefix(letters);
  // A comma after the weekday means the "15 Apr 2038" or "15-Apr-38" form; without one, the
  // asctime form is read.
  const bool comma = TakeChar(text, ',');
  text = SkipBlanks(text);
  if (!comma) {  // asctime: "Apr 15 20:00:00 2038"
    auto month = TakeMonth(text);
    if (!month) return std::nullopt;
    text = SkipBlanks(text);
    auto day = TakeNumber(text, 2);
    if (!day) return std::nullopt;
    text = SkipBlanks(text);
    auto seconds = TakeTime(text);
    if (!seconds) return std::nullopt;
    text = SkipBlanks(text);
    auto year = TakeNumber(text, 4);
    if (!year || !OnlyZoneLeft(text)) return std::nullopt;
    return Compose(*year, *month, *day, *seconds);
  }
  auto day = TakeNumber(text, 2);
  if (!day) return std::nullopt;
  // The character after the day picks the form, "-" for "15-Apr-38" and a space for "15 Apr 2038";
  // the same character must then follow the month.
  const char separator = !text.empty() && text.front() == '-' ? '-' : ' ';
  if (!TakeChar(text, separator)) return std::nullopt;
  auto month = TakeMonth(text);
  if (!month || !TakeChar(text, separator)) return std::nullopt;
  auto year = TakeNumber(text, 4);
  if (!year || !TakeChar(text, ' ')) return std::nullopt;
  text = SkipBlanks(text);
  auto seconds = TakeTime(text);
  if (!seconds || !OnlyZoneLeft(text)) return std::nullopt;
  return Compose(*year, *month, *day, *seconds);
}

std::optional<std::string> CookieFromSetCookie(std::string_view value, int64_t now) {
  size_t semicolon = value.find(';');
  std::string_view cookie = value.substr(0, semicolon);
  if (semicolon != std::string_view::npos) {
    std::string_view attributes = value.substr(semicolon + 1);
    while (!attributes.empty() && attributes.front() == ' ') attributes.remove_prefix(1);
    constexpr std::string_view kExpires = "expires=";
    if (attributes.size() >= kExpires.size() &&
        StrCompareNNoCase(attributes.data(), kExpires.data(), kExpires.size()) == 0) {
      std::string_view date = attributes.substr(kExpires.size());
      date = date.substr(0, date.find(';'));
      auto when = ParseHttpDate(date);
      // An expiry exactly at now also drops the cookie; a missing or unparsed date keeps it.
      if (when && *when <= now) return std::nullopt;
    }
  }
  cookie = SkipBlanks(cookie);
  if (cookie.empty()) return std::nullopt;
  return std::string(cookie);
}

std::optional<std::string> CookieParam(std::string_view cookie, std::string_view name) {
  if (name.size() > 60) return std::nullopt;
  const std::string key = std::string(name) + "=";
  size_t start = std::string_view::npos;
  // The leads are tried in this order, not by position: in "a=1&p=2; p=3" the "&p=" match gives
  // "2" before "; p=" is tried.
  for (const char* lead : {"=", "&", "; "}) {
    size_t at = cookie.find(lead + key);
    if (at != std::string_view::npos) {
      start = at + std::strlen(lead) + key.size();
      break;
    }
  }
  if (start == std::string_view::npos) {
    // With no lead, the name must open the cookie: "p=5&q=6" gives "5" for "p".
    if (cookie.substr(0, key.size()) != key) return std::nullopt;
    start = key.size();
  }
  std::string_view value = cookie.substr(start);
  // The value may be empty, as for "p=;".
  return std::string(value.substr(0, value.find_first_of("&;")));
}

bool CookieParam(std::string_view cookie, std::string_view name, char* out, size_t capacity) {
  auto value = CookieParam(cookie, name);
  if (!value) return false;
  if (!out) return true;
  // The value must leave room for its terminator: a 31-character value fits a 32-byte buffer, but
  // a 32-character one does not.
  if (value->size() >= capacity) return false;
  std::memcpy(out, value->c_str(), value->size() + 1);
  return true;
}
