#pragma once
// The recent-entries lists of the program (the custom away messages, ...):
// the most recent entry first, kept in a settings section under the keys
// "0", "1", ... and always written as the whole section at once, so that a
// failed write leaves the previous list readable.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Where a list lives and how much it holds.
struct RecentListShape {
  const char* section;
  size_t most;   // entries, keys "0" to most - 1
  size_t chars;  // characters of an entry
};

// The list once `entry` is used: `entry` as the first, then, of the first
// most - 1 old entries, each one that is not empty and differs from `entry`
// ignoring case (umlauts included), in their old order. Every entry is cut
// to `chars` characters.
std::vector<std::string> WithRecentEntry(const std::vector<std::string>& old, std::string_view entry,
                                         const RecentListShape& shape);

// The storage of one list.
class RecentEntriesStore {
 public:
  virtual ~RecentEntriesStore() = default;
  // The values of the keys "0" to most - 1 in order, "" for a missing key.
  virtual std::vector<std::string> Read() = 0;
  // Replaces the section by `entries` as the keys "0", "1", ... in one
  // write. False when it could not be written; the previous list is then
  // still there.
  virtual bool Write(const std::vector<std::string>& entries) = 0;
};

// The stored entries without the empty ones, in order (what a list shows).
std::vector<std::string> StoredRecentEntries(RecentEntriesStore& store);
// Puts `entry` on top of the stored list; false when it could not be written.
bool AddRecentEntry(RecentEntriesStore& store, std::string_view entry, const RecentListShape& shape);
