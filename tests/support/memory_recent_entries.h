#pragma once
// A recent-entries list kept in memory: the keys "0" to most - 1, and a
// switch that makes every write fail.
#include <string>
#include <vector>

#include "core/recent_entries.h"

class MemoryRecentEntries : public RecentEntriesStore {
 public:
  explicit MemoryRecentEntries(const RecentListShape& shape) : keys(shape.most), shape_(shape) {}
  std::vector<std::string> keys;
  bool failWrites = false;

  std::vector<std::string> Read() override { return keys; }
  bool Write(const std::vector<std::string>& entries) override {
    if (failWrites) return false;
    keys = entries;
    keys.resize(shape_.most);
    return true;
  }

 private:
  RecentListShape shape_;
};
