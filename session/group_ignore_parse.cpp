/*
 * Parses the group ignore list and its never-ignore list into NameSets. Both parsers share
 * ForEachListLine, which splits the text at runs of CR and LF and gives each usable line's trimmed
 * first field and untrimmed second field to a lambda. ParseNeverIgnore keeps each listable name.
 * ParseGroupIgnore counts every line with a name and a 10-character date, then keeps the name only
 * when DateRecent finds the date recent and neither isBuddy nor the never set rules it out.
 * NameSet keys on FoldedName to drop duplicates while keeping first-seen order.
 */
#include "session/group_ignore_parse.h"

#include <optional>

#include "core/chars.h"
#include "core/numbers.h"
#include "session/string_list.h"
#include "session/user_record.h"

namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Calls `take` with each line that is not empty, not a comment and has two
// commas, split into its first field, its second field and the rest.
template <typename Take>
void ForEachListLine(std::string_view data, Take take) {
  size_t at = 0;
  while (at < data.size()) {
    size_t end = data.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(at, end - at);
    // Skipping the whole run of CR and LF means blank lines never reach the checks below:
    // "a\r\n\r\nb" yields "a" and then "b".
    at = data.find_first_not_of("\r\n", end);
    if (at == std::string_view::npos) at = data.size();
    if (line.empty() || line.front() == '#') continue;
    size_t first = line.find(',');
    if (first == std::string_view::npos) continue;
    size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos) continue;
    // Only the first field is trimmed, so a date with a space around it is no longer 10 characters
    // and its line is dropped.
    take(TrimSpaces(line.substr(0, first)), line.substr(first + 1, second - first - 1));
  }
}

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!IsDigit(static_cast<unsigned char>(c))) return false;
  // Without this, an empty field would pass as digits.
  return !text.empty();
}

// Whether a 10-character date is recent enough: at most rules.days days
// before now (seconds) or before today (a day). Nothing for a malformed date.
std::optional<bool> DateRecent(std::string_view date, const GroupIgnoreRules& rules) {
  // The caller guarantees 10 characters, so a hex date is "0x" and exactly 8 digits.
  if (date.substr(0, 2) == "0x") {
    for (char c : date.substr(2))
      if (!IsHexDigit(static_cast<unsigned char>(c))) return std::nullopt;
    int64_t seconds = ParseHex(std::string(date).c_str());
    // With days 30 the span is 2592000 seconds. A time later than now gives a negative difference
    // and counts as recent.
    return static_cast<int64_t>(rules.now) - seconds <= static_cast<int64_t>(rules.days) * 86400;
  }
  // Indexes 4 and 7 exist only because of the 10-character precondition.
  if (date[4] != '/' || date[7] != '/') return std::nullopt;
  std::string_view year = date.substr(0, 4), month = date.substr(5, 2), day = date.substr(8, 2);
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
  int64_t then = DayNumber(ParseInt(std::string(year).c_str()), ParseInt(std::string(month).c_str()),
                           ParseInt(std::string(day).c_str()));
  // A whole-day comparison: with days 30, a difference of 30 is kept and 31 is dropped. Future
  // dates count as recent.
  return DayNumber(rules.today.year, rules.today.month, rules.today.day) - then <= rules.days;
}

}  // namespace

bool NameSet::Contains(std::string_view name) const { return folded_.count(FoldedName(name)) != 0; }

bool NameSet::Add(std::string_view name) {
  // The size test runs before the insert, so a full set never gains a folded key without its name
  // in names_.
  if (names_.size() >= kMaxGroupNames || !folded_.insert(FoldedName(name)).second) return false;
  names_.emplace_back(name);
  return true;
}

NameSet ParseNeverIgnore(std::string_view data) {
  NameSet never;
  ForEachListLine(data, [&](std::string_view name, std::string_view) {
    // A false from Add, for a duplicate or a full set, is ignored and the line is dropped.
    if (IsListableName(name)) never.Add(name);
  });
  return never;
}

GroupIgnoreParse ParseGroupIgnore(std::string_view data, const GroupIgnoreRules& rules) {
  GroupIgnoreParse result;
  ForEachListLine(data, [&](std::string_view name, std::string_view date) {
    if (name.empty() || date.size() != 10) return;
    // Counted before the date or name is checked, so rejected lines count too.
    ++result.counted;
    std::optional<bool> recent = DateRecent(date, rules);
    if (!recent || !*recent || !IsListableName(name)) return;
    // An empty std::function would throw if called, hence the test before the call.
    if (rules.isBuddy && rules.isBuddy(name)) return;
    if (rules.never && rules.never->Contains(name)) return;
    result.kept.Add(name);
  });
  return result;
}

int64_t DayNumber(int year, int month, int day) {
  // Days from civil (H. Hinnant): March-based years make February the last month.
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  // Floor division, so that negative years fall into the right 400-year era of 146097 days.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yearOfEra = y - era * 400;
  // March gives (153*0+2)/5 = 0, and January gives 1532/5 = 306, as the last months of the shifted
  // year.
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Trace for 1970-01-01: y 1969, era 4, yearOfEra 369, dayOfEra 135080, and 584388 + 135080 -
  // 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

