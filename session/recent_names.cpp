/*
 * Keeps a bounded list of names, most recent last, under one lock. Add first removes a repeated
 * name so that it is appended anew, then trims from the front.
 */
#include "session/recent_names.h"

#include "session/user_record.h"

void RecentNames::Add(std::string_view name) {
  if (!IsListableName(name)) return;
  std::lock_guard<std::mutex> guard(lock_);
  names_.Remove(names_.Find(name));
  names_.Append(name);
  while (names_.Count() > kMaxRecentNames) names_.Remove(0);
}

std::vector<std::string> RecentNames::Names() const {
  std::vector<std::string> names;
  std::lock_guard<std::mutex> guard(lock_);
  for (const StringEntry& e : names_.Entries()) names.push_back(e.key);
  return names;
}

void RecentNames::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  names_.Clear();
}
