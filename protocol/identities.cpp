/*
 * Keeps the identity names in the order they were added, next to a set of their A-Z-folded forms
 * that makes duplicate checks and Contains case-insensitive. Both containers change only under the
 * list's mutex. Load reads the [Identity] section's numbered keys into the list through Add, and
 * Save writes the list back as one section.
 */
#include "protocol/identities.h"

#include "core/settings.h"
#include "protocol/account_reply.h"

namespace {
constexpr const char kSection[] = "Identity";

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return folded;
}

bool HasControlByte(std::string_view name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}
}  // namespace

void IdentityList::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  names_.clear();
  folded_.clear();
}

bool IdentityList::Add(std::string_view name) {
  if (name.empty() || name.size() > kAccountNameMax || HasControlByte(name)) return false;
  std::string folded = Folded(name);
  std::lock_guard<std::mutex> lock(lock_);
  // When the list is full the insert is never attempted. Otherwise the insert both tests for a
  // duplicate and records the name.
  if (names_.size() >= kMaxIdentities || !folded_.insert(std::move(folded)).second) return false;
  names_.emplace_back(name);
  return true;
}

bool IdentityList::Contains(std::string_view name) const {
  std::string folded = Folded(name);
  std::lock_guard<std::mutex> lock(lock_);
  return folded_.count(folded) != 0;
}

std::vector<std::string> IdentityList::Names() const {
  std::lock_guard<std::mutex> lock(lock_);
  return names_;
}

void IdentityList::Load() {
  std::vector<std::string> names;
  IniFile ini = MainIni();
  for (size_t i = 0; i < kMaxIdentities; ++i) {
    std::string name = ini.ReadString(kSection, std::to_string(i).c_str(), "", kAccountNameMax + 1);
    // Reading stops at the first empty key, so a gap ends the list.
    if (name.empty()) break;
    names.push_back(name);
  }
  // The old list is cleared only after the file is read. Each name passes through Add, which drops
  // invalid and repeated entries.
  Clear();
  for (const std::string& name : names) Add(name);
}

bool IdentityList::Save() const {
  std::vector<platform::IniEntry> section;
  for (const std::string& name : Names())
    if (name.size() < kAccountNameMax) section.push_back({std::to_string(section.size()), name});
  return MainIni().WriteSection(kSection, section);
}

IdentityList& ProgramIdentities() {
  // The list is constructed on the first call and shared by every caller afterwards.
  static IdentityList identities;
  return identities;
}
