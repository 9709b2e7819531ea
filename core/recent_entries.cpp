/*
 * Builds most-recent-first lists and stores them, replacing the whole stored list on each
 * addition.
 */
#include "core/recent_entries.h"

#include "core/chars.h"

std::vector<std::string> WithRecentEntry(const std::vector<std::string>& old, std::string_view entry,
                                         const RecentListShape& shape) {
  std::vector<std::string> list = {std::string(entry.substr(0, shape.chars))};
  const std::string folded = UpperCase(list.front());
  // Example with most 3: old {"Away","busy","Out"} and entry "BUSY" give {"BUSY","Away"}, because
  // only the first two old entries are looked at.
  for (size_t i = 0; i < old.size() && i + 1 < shape.most; ++i) {
    std::string kept = old[i].substr(0, shape.chars);
    if (!kept.empty() && UpperCase(kept) != folded) list.push_back(std::move(kept));
  }
  return list;
}

std::vector<std::string> StoredRecentEntries(RecentEntriesStore& store) {
  std::vector<std::string> entries;
  for (std::string& value : store.Read())
    if (!value.empty()) entries.push_back(std::move(value));
  return entries;
}

bool AddRecentEntry(RecentEntriesStore& store, std::string_view entry, const RecentListShape& shape) {
  return store.Write(WithRecentEntry(store.Read(), entry, shape));
}
