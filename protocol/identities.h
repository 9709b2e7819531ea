#pragma once
// The account's identities: the Chat IDs the account may use (names of at
// most 32 characters), from the account-list reply, kept in [Identity] across
// runs when the login cookie is kept. Shared by the login worker and the
// panels; every call takes the list's own lock.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The most identities a list keeps. An account has a handful of Chat IDs;
// a hostile 128 KB reply can name 26 000, which are not taken.
inline constexpr size_t kMaxIdentities = 100;

class IdentityList {
 public:
  void Clear();
  // Adds `name` unless it is empty, longer than 32 characters, holds a control
  // byte (which [Identity] could not hold), is already in the list (compared
  // without regard to case) or the list holds kMaxIdentities. True when added.
  bool Add(std::string_view name);
  bool Contains(std::string_view name) const;
  std::vector<std::string> Names() const;

  // Replaces the list by [Identity] "0", "1", ... up to the first missing key.
  void Load();
  // Rewrites [Identity] in one write: keys "0", "1", ... for the entries
  // shorter than 32 characters. False when the file could not be written.
  bool Save() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> names_;
  std::unordered_set<std::string> folded_;  // the names with A-Z folded, for the lookups
};

// The program's identities.
IdentityList& ProgramIdentities();
