#pragma once
// Small text helpers of the HTTP server: its dates, numbers with thousands
// commas, HTML escaping and ASCII case-insensitive comparison.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace http {

// "Sun, 6 Nov 1994 08:49:37": weekday and month cut to three letters, the day
// without a leading zero. Headers add " GMT"; the log writes local time.
std::string DateText(const platform::CalendarTime& time);
// The header form of `unixSeconds`: DateText of its UTC time and " GMT".
std::string HeaderDate(int64_t unixSeconds);

// 1234567 -> "1,234,567".
std::string WithCommas(uint64_t value);

// `text` with & < > and " written as entities, for text inside a page.
std::string HtmlEscape(std::string_view text);

// ASCII letters compared without regard to case; every other byte exactly.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool LessNoCase(std::string_view a, std::string_view b);

}  // namespace http
