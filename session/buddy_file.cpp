#include "session/buddy_file.h"

#include <unordered_set>

#include "session/string_list.h"
#include "session/user_record.h"

namespace {

// The next line of `text` from `pos` without its LF and one CR before it.
std::string_view NextLine(std::string_view text, size_t& pos) {
  size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(pos, end - pos);
  pos = end < text.size() ? end + 1 : end;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

BuddyFile ParseBuddyFile(std::string_view text) {
  BuddyFile file;
  if (text.size() > kBuddyFileLimit) {
    // Only whole lines count: the part of a line at the limit is dropped.
    size_t lastEnd = text.substr(0, kBuddyFileLimit).rfind('\n');
    text = text.substr(0, lastEnd == std::string_view::npos ? 0 : lastEnd + 1);
    file.cut = true;
  }
  size_t pos = 0;
  if (text.empty() || NextLine(text, pos) != "[buddy]") return file;
  file.recognised = true;
  std::unordered_set<std::string> seen;  // folded names: no quadratic scan of a long file
  while (pos < text.size()) {
    std::string_view line = NextLine(text, pos);
    if (!line.empty() && line.front() == '[') break;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view name = line.substr(equals + 1);
    if (!IsListableName(name) || !seen.insert(FoldedName(name)).second) continue;
    if (file.names.size() == kMaxBuddies) {
      file.cut = true;
      break;
    }
    file.names.emplace_back(name);
  }
  return file;
}

std::string FormatBuddyFile(const std::vector<std::string>& names) {
  std::string text = "[buddy]\r\n";
  for (size_t i = 0; i < names.size(); ++i) text += std::to_string(i) + "=" + names[i] + "\r\n";
  text += "\r\n";
  return text;
}
