#pragma once
// The text of the group ignore list and of its never-ignore list.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/clock.h"

// The most names either list keeps.
inline constexpr size_t kMaxGroupNames = 32000;

// A set of names compared ignoring case (A-Z), in the order they came.
class NameSet {
 public:
  bool Contains(std::string_view name) const;
  // False when the name is there already or the set is full.
  bool Add(std::string_view name);
  const std::vector<std::string>& Names() const { return names_; }
  size_t Size() const { return names_.size(); }

 private:
  std::unordered_set<std::string> folded_;
  std::vector<std::string> names_;
};

// The never-ignore list: lines separated by runs of CR and LF; empty lines
// and lines beginning with "#" are skipped; a line needs two commas, and its
// first field, trimmed of spaces, is a name (a name a list cannot hold is
// skipped).
NameSet ParseNeverIgnore(std::string_view data);

struct GroupIgnoreRules {
  uint32_t now = 0;                 // seconds since 1970
  platform::CalendarTime today;     // the local date
  int days = 30;                    // [Options] GrpIgnDays
  const NameSet* never = nullptr;   // the never-ignore list
  std::function<bool(std::string_view)> isBuddy;
};
struct GroupIgnoreParse {
  int counted = 0;  // lines with a name and a 10-character date
  NameSet kept;
};
// The group list: lines as above, fields name, date and the rest. The date is
// "0x" and 8 hexadecimal digits (seconds since 1970) or "YYYY/MM/DD" (a local
// day). A name is kept when its date is at most `days` days before now (or
// before today), it is no buddy's, not on the never-ignore list and not kept
// already.
GroupIgnoreParse ParseGroupIgnore(std::string_view data, const GroupIgnoreRules& rules);

// The days since 1970-01-01 of a calendar date (proleptic Gregorian).
int64_t DayNumber(int year, int month, int day);

