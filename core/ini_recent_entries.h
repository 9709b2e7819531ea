#pragma once
// A recent-entries list kept in its section of a settings file, the keys
// "0" to most - 1.
#include <string>
#include <vector>

#include "core/recent_entries.h"
#include "core/settings.h"

class IniRecentEntries final : public RecentEntriesStore {
 public:
  IniRecentEntries(IniFile file, const RecentListShape& shape) : file_(std::move(file)), shape_(shape) {}
  // Each value cut to the list's characters.
  std::vector<std::string> Read() override;
  // Replaces the section in one write: the non-empty entries, as given, as
  // the keys "0" on (WithRecentEntry holds them to the list's characters).
  bool Write(const std::vector<std::string>& entries) override;

 private:
  IniFile file_;
  RecentListShape shape_;
};
