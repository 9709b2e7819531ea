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

#include "platform/post.h"
#include "session/group_ignore_parse.h"

// The most bytes a source may hold (a larger one is refused).
inline constexpr size_t kGroupSourceLimit = 65399;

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
