#pragma once
// An ordered list of entries, each a key text, a value text and a 32-bit flags
// word, addressed by 0-based position. Many lists of the program are kept in
// it (buddies, recent names ...). It takes no lock: the object that owns a
// list guards it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StringEntry {
  std::string key;
  std::string value;
  uint32_t flags = 0;
  bool operator==(const StringEntry&) const = default;
};

class StringList {
 public:
  // Adds at the end; returns the new entry's position.
  int Append(std::string_view key, std::string_view value = {}, uint32_t flags = 0);
  int Count() const { return static_cast<int>(entries_.size()); }
  // The first position at or after `start` whose key equals `key`, byte for
  // byte or, with `ignoreCase`, with only A-Z folded; -1 when none (also for a
  // negative `start`).
  int Find(std::string_view key, int start = 0, bool ignoreCase = true) const;
  // The first position at or after `start` whose key begins with `prefix`
  // (A-Z folded); -1 when none.
  int FindPrefix(std::string_view prefix, int start = 0) const;
  // The entry at `pos`, or nothing for a bad position.
  std::optional<StringEntry> Get(int pos) const;
  const StringEntry* At(int pos) const;
  // Replaces the key and the flags of the entry at `pos`, and its value unless
  // `value` is nothing (keep). False for a bad position.
  bool Set(int pos, std::string_view key, std::optional<std::string_view> value, uint32_t flags);
  // Deletes the entry at `pos`; later entries move up one. False for a bad position.
  bool Remove(int pos);
  void Clear() { entries_.clear(); }
  const std::vector<StringEntry>& Entries() const { return entries_; }

 private:
  bool Valid(int pos) const { return pos >= 0 && pos < Count(); }
  std::vector<StringEntry> entries_;
};

// Equality and order of names as the lists compare them: only A-Z fold.
bool SameName(std::string_view a, std::string_view b);
bool NameLess(std::string_view a, std::string_view b);
bool StartsWithName(std::string_view text, std::string_view prefix);
// The name with A-Z lowered: the key under which a list indexes its names.
std::string FoldedName(std::string_view name);
