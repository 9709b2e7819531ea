/*
 * Keeps the ignore list under one lock. entries_ holds the order and index_ holds the folded names
 * for Contains, and each edit keeps the two in step. changed_ marks unsaved edits, and the helpers
 * give 32-bit expiry times that saturate.
 */
#include "session/ignore_list.h"

#include <algorithm>

#include "session/string_list.h"
#include "session/user_record.h"

// For example, -5 gives 0 and 2^33 gives 0xFFFFFFFF.
uint32_t Seconds32(int64_t now) { return static_cast<uint32_t>(std::clamp<int64_t>(now, 0, UINT32_MAX)); }

uint32_t ExpiryAfterDays(int64_t now, int64_t days) {
  // Days are capped at 49711: 49711 * 86400 = 4295030400 exceeds the 32-bit range, so the sum
  // still saturates and the product fits int64.
  int64_t span = std::clamp<int64_t>(days, 0, UINT32_MAX / kSecondsPerDay + 1) * kSecondsPerDay;
  return Seconds32(static_cast<int64_t>(Seconds32(now)) + span);
}

// A linear search by SameName that returns size() when the name is absent. The caller holds lock_.
size_t IgnoreList::FindLocked(std::string_view name) const {
  for (size_t at = 0; at < entries_.size(); ++at)
    if (SameName(entries_[at].name, name)) return at;
  return entries_.size();
}

bool IgnoreList::Contains(std::string_view name) const {
  // Folded before locking, so the lock is held only for the lookup.
  std::string folded = FoldedName(name);
  std::lock_guard<std::mutex> lock(lock_);
  return index_.count(folded) != 0;
}

bool IgnoreList::Add(std::string_view name, uint32_t expiry) {
  if (!IsListableName(name)) return false;
  std::string folded = FoldedName(name);
  std::lock_guard<std::mutex> lock(lock_);
  // A duplicate ignoring case is refused, and the existing entry's expiry is left unchanged.
  if (index_.count(folded) != 0 || entries_.size() >= kMaxIgnoreEntries) return false;
  index_.insert(std::move(folded));
  entries_.push_back(IgnoreEntry{std::string(name), expiry});
  changed_ = true;
  return true;
}

bool IgnoreList::Remove(std::string_view name) {
  std::lock_guard<std::mutex> lock(lock_);
  size_t at = FindLocked(name);
  if (at == entries_.size()) return false;
  // The folded stored name equals the key Add inserted.
  index_.erase(FoldedName(entries_[at].name));
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  changed_ = true;
  return true;
}

void IgnoreList::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  // Clearing an empty list does not mark it changed.
  if (!entries_.empty()) changed_ = true;
  entries_.clear();
  index_.clear();
}

void IgnoreList::Replace(std::vector<IgnoreEntry> entries) {
  std::lock_guard<std::mutex> lock(lock_);
  entries_.clear();
  index_.clear();
  for (IgnoreEntry& entry : entries) {
    if (entries_.size() >= kMaxIgnoreEntries) break;
    // Duplicates after the first and unlistable names are skipped, and at most kMaxIgnoreEntries
    // are kept.
    if (IsListableName(entry.name) && index_.insert(FoldedName(entry.name)).second) entries_.push_back(std::move(entry));
  }
  // A loaded list matches what is saved.
  changed_ = false;
}

size_t IgnoreList::Size() const {
  std::lock_guard<std::mutex> lock(lock_);
  return entries_.size();
}

std::vector<IgnoreEntry> IgnoreList::Entries() const {
  std::lock_guard<std::mutex> lock(lock_);
  // A copy, so the caller can read it without the lock.
  return entries_;
}

std::vector<IgnoreEntry> IgnoreList::TakeForSave() {
  std::lock_guard<std::mutex> lock(lock_);
  changed_ = false;
  return entries_;
}

bool IgnoreList::Changed() const {
  std::lock_guard<std::mutex> lock(lock_);
  return changed_;
}

void IgnoreList::SetChanged(bool changed) {
  std::lock_guard<std::mutex> lock(lock_);
  changed_ = changed;
}
