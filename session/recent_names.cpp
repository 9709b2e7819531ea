#include "session/recent_names.h"

#include <algorithm>

#include "platform/fault_release.h"

void RecentNames::Add(std::string_view name) {
  if (name.empty()) return;
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  auto known = std::find(names_.begin(), names_.end(), name);
  if (known != names_.end()) names_.erase(known);
  if (names_.size() == kCapacity) names_.erase(names_.begin());
  names_.emplace_back(name);
}

std::vector<std::string> RecentNames::Names() const {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  return names_;
}
