#include "protocol/identities.h"

#include "core/settings.h"
#include "core/strings.h"
#include "protocol/account_reply.h"

namespace {
constexpr const char kSection[] = "Identity";

bool SameName(std::string_view a, std::string_view b) { return a.size() == b.size() && EndsWithNoCase(a, b); }
}  // namespace

void IdentityList::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  names_.clear();
}

bool IdentityList::Add(std::string_view name) {
  if (name.empty() || name.size() > kAccountNameMax) return false;
  std::lock_guard<std::mutex> lock(lock_);
  for (const std::string& known : names_)
    if (SameName(known, name)) return false;
  names_.emplace_back(name);
  return true;
}

bool IdentityList::Contains(std::string_view name) const {
  std::lock_guard<std::mutex> lock(lock_);
  for (const std::string& known : names_)
    if (SameName(known, name)) return true;
  return false;
}

std::vector<std::string> IdentityList::Names() const {
  std::lock_guard<std::mutex> lock(lock_);
  return names_;
}

void IdentityList::Load() {
  std::vector<std::string> names;
  IniFile ini = MainIni();
  for (int i = 0;; ++i) {
    std::string name = ini.ReadString(kSection, std::to_string(i).c_str(), "", kAccountNameMax + 1);
    if (name.empty()) break;
    names.push_back(name);
  }
  Clear();
  for (const std::string& name : names) Add(name);
}

void IdentityList::Save() const {
  std::vector<std::string> names = Names();
  IniFile ini = MainIni();
  ini.DeleteSection(kSection);
  int key = 0;
  for (const std::string& name : names)
    if (name.size() < kAccountNameMax) ini.WriteString(kSection, std::to_string(key++).c_str(), name);
}

IdentityList& ProgramIdentities() {
  static IdentityList identities;
  return identities;
}
