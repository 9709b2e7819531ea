#include "core/ini_recent_entries.h"

std::vector<std::string> IniRecentEntries::Read() {
  std::vector<std::string> values;
  for (size_t i = 0; i < shape_.most; ++i)
    values.push_back(file_.ReadString(shape_.section, std::to_string(i).c_str(), "", shape_.chars + 1));
  return values;
}

bool IniRecentEntries::Write(const std::vector<std::string>& entries) {
  bool written = true;
  for (size_t i = 0; i < shape_.most && written; ++i) {
    const std::string key = std::to_string(i);
    written = i < entries.size() && !entries[i].empty()
                  ? file_.WriteString(shape_.section, key.c_str(), entries[i].substr(0, shape_.chars))
                  : !file_.HasKey(shape_.section, key.c_str()) || file_.DeleteKey(shape_.section, key.c_str());
  }
  return written;
}
