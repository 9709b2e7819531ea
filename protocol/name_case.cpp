/*
 * Stores each name's spelling in the NameCase section of the main settings file, keyed by the
 * name's first 32 characters. Lookups, deletions and the listing all use the same cut key.
 */
#include "protocol/name_case.h"

#include "core/settings.h"

namespace {
constexpr const char kSection[] = "NameCase";
constexpr size_t kKeyLength = 32;

std::string Key(std::string_view name) { return std::string(name.substr(0, kKeyLength)); }
}  // namespace

void RememberNameCase(std::string_view name) {
  if (name.empty()) return;
  WriteIniString(kSection, Key(name).c_str(), std::string(name).c_str());
}

std::string NameCase(std::string_view name) {
  if (name.empty()) return {};
  // If nothing is stored, the name is returned as given.
  std::string spelled = ReadIniString(kSection, Key(name).c_str(), "", 33);
  return spelled.empty() ? std::string(name) : spelled;
}

void ForgetNameCase(std::string_view name) {
  if (!name.empty()) MainIni().DeleteKey(kSection, Key(name).c_str());
}

std::vector<std::string> RememberedNames() {
  std::vector<std::string> names;
  for (const std::string& key : MainIni().KeyNames(kSection)) {
    // Each key is looked up again, so the stored spelling is listed rather than the key; an empty
    // stored value is skipped.
    std::string spelled = NameCase(key);
    if (!spelled.empty()) names.push_back(spelled);
  }
  return names;
}
