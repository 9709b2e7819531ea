/*
 * Keeps the list in keys "0" to most - 1 of one section: Read asks for each key with room for
 * chars + 1 bytes, and Write renumbers the non-empty entries from "0".
 */
#include "core/ini_recent_entries.h"

std::vector<std::string> IniRecentEntries::Read() {
  std::vector<std::string> values;
  for (size_t i = 0; i < shape_.most; ++i)
    values.push_back(file_.ReadString(shape_.section, std::to_string(i).c_str(), "", shape_.chars + 1));
  return values;
}

bool IniRecentEntries::Write(const std::vector<std::string>& entries) {
  std::vector<platform::IniEntry> section;
  for (const std::string& entry : entries) {
    // Entries "a", "", "b" become keys 0 and 1.
    if (section.size() == shape_.most) break;
    if (!entry.empty()) section.push_back({std::to_string(section.size()), entry});
  }
  return file_.WriteSection(shape_.section, section);
}
