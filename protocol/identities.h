#pragma once
// The account's identities: the Chat IDs the account may use (names of at
// most 32 characters), from the account-list reply, kept in [Identity] across
// runs when the login cookie is kept. Shared by the login worker and the
// panels; every call takes the list's own lock.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class IdentityList {
 public:
  void Clear();
  // Adds `name` unless it is empty, longer than 32 characters or already in
  // the list (compared without regard to case). True when added.
  bool Add(std::string_view name);
  bool Contains(std::string_view name) const;
  std::vector<std::string> Names() const;

  // Replaces the list by [Identity] "0", "1", ... up to the first missing key.
  void Load();
  // Rewrites [Identity]: keys "0", "1", ... for the entries shorter than 32 characters.
  void Save() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> names_;
};

// The program's identities.
IdentityList& ProgramIdentities();
