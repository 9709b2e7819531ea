#include "session/recent_names.h"

#include <algorithm>

void RecentNames::Add(std::string_view name) {
  if (name.empty()) return;
  std::lock_guard<std::mutex> lock(lock_);
  auto known = std::find(names_.begin(), names_.end(), name);
  if (known != names_.end()) names_.erase(known);
  if (names_.size() == kCapacity) names_.erase(names_.begin());
  names_.emplace_back(name);
}

std::vector<std::string> RecentNames::Names() const {
  std::lock_guard<std::mutex> lock(lock_);
  return names_;
}
