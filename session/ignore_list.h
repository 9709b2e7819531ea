#pragma once
// The personal ignore list: ordered entries (new ones appended), each a user
// name compared ignoring case and an expiry in unsigned 32-bit seconds since
// 1970 (UTC). A changed-flag tells that the list must be saved. The chat
// session thread asks it for every line while the user-interface thread
// edits it, so every operation takes the list's lock.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct IgnoreEntry {
  std::string name;
  uint32_t expiry = 0;
  bool operator==(const IgnoreEntry&) const = default;
};

// The most entries the ignore dialog adds (its add button is disabled there).
inline constexpr size_t kMaxDialogIgnores = 32000;
// The most entries a list keeps, whatever a file holds.
inline constexpr size_t kMaxIgnoreEntries = 100000;
inline constexpr uint32_t kSecondsPerDay = 86400;

// now + days * 86400, held at the largest 32-bit time instead of wrapping
// into the past (also for a `now` beyond it); negative days count as 0.
uint32_t ExpiryAfterDays(int64_t now, int64_t days);
// `now` as an unsigned 32-bit time, held within 0..0xFFFFFFFF.
uint32_t Seconds32(int64_t now);

class IgnoreList {
 public:
  IgnoreList() = default;
  IgnoreList(const IgnoreList&) = delete;
  IgnoreList& operator=(const IgnoreList&) = delete;

  bool Contains(std::string_view name) const;
  // Appends an entry unless the name is there already, the list is full or
  // the name is one a list cannot hold (IsListableName: empty, over 32 bytes,
  // a line break or other control byte, which would break the file it is
  // saved to); true (and the list changed) when it was added.
  bool Add(std::string_view name, uint32_t expiry);
  // Removes the name; true (and the list changed) when it was there.
  bool Remove(std::string_view name);
  // Empties the list (changed when it held anything).
  void Clear();
  // Replaces the entries (loading): duplicates after the first and names Add
  // refuses are skipped; the changed-flag is cleared.
  void Replace(std::vector<IgnoreEntry> entries);
  size_t Size() const;
  std::vector<IgnoreEntry> Entries() const;
  // The entries to save, with the changed flag cleared in the same step, so
  // an entry added while they are written marks the list changed again.
  std::vector<IgnoreEntry> TakeForSave();
  bool Changed() const;
  void SetChanged(bool changed);

 private:
  size_t FindLocked(std::string_view name) const;
  mutable std::mutex lock_;
  std::vector<IgnoreEntry> entries_;
  std::unordered_set<std::string> index_;  // the entries' folded names, for Contains
  bool changed_ = false;
};
