#pragma once
// The group ("shared") ignore list: names that a community keeps in a file or
// on a web page, loaded on request together with a never-ignore list, held in
// memory for the program's run and never saved. Either source is a local file
// or an "http://host[:port]/path" address. A source is taken whole or not at
// all: a failed, cut-off or oversized fetch keeps the list loaded before.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/clock.h"
#include "platform/post.h"

// The most bytes a source may hold (a larger one is refused).
inline constexpr size_t kGroupSourceLimit = 65399;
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

// The list the is-ignored test asks; any thread.
class GroupIgnoreList {
 public:
  bool Contains(std::string_view name) const;
  void Replace(NameSet names);
  std::vector<std::string> Names() const;
  size_t Size() const;

 private:
  mutable std::mutex lock_;
  NameSet names_;
};

// The dialog's status line.
using GroupStatus = std::function<void(const std::string& status)>;

// Fetches a source whole: a file, or over HTTP with the shared request form
// (through the configured proxy; failures of the exchange are reported in
// `window` under "Group Ignore"). The steps go to `status`. Nothing when the
// source cannot be read, is larger than kGroupSourceLimit, the server did not
// answer "200 OK", or the reply was cut off.
std::optional<std::string> FetchGroupSource(platform::Window window, const std::string& source,
                                            const GroupStatus& status);

struct GroupIgnoreSources {
  std::string list;  // [Options] GrpIgnList
  std::string veto;  // [Options] GrpIgnVeto
};
// Loads the never-ignore list (when `veto` is set) and the group list, and
// replaces `list` only when both were fetched. Returns the names now kept
// (for the caller to take them out of the room's user list), or nothing
// when the list was left as it was.
std::optional<std::vector<std::string>> ReloadGroupIgnore(platform::Window window, const GroupIgnoreSources& sources,
                                                          GroupIgnoreRules rules, GroupIgnoreList& list,
                                                          const GroupStatus& status);
