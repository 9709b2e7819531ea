/*
 * Gets names for the ignore dialog out of imported text. The content is cut into lines of at most
 * kImportLineLimit bytes. takeLine either takes the one file-form name or splits the line at
 * commas. take checks each name and drops duplicates through a NameSet seeded with `existing`, and
 * the first invalid name stops the import.
 */
#include "session/ignore_import.h"

#include <algorithm>

#include "core/chars.h"
#include "session/group_ignore.h"
#include "session/user_record.h"

namespace {

// "N=name,...0x...": the name between "=" and the next ",", else nothing.
bool IgnoreFileName(std::string_view line, std::string_view* name) {
  if (line.empty() || !IsDigit(static_cast<unsigned char>(line.front()))) return false;
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  size_t comma = line.find(',', equals + 1);
  // Example: "3=bob,0x0000ffff" gives "bob".
  if (comma == std::string_view::npos || line.find("0x", comma + 1) == std::string_view::npos) return false;
  *name = line.substr(equals + 1, comma - equals - 1);
  return true;
}

}  // namespace

ImportedNames ImportIgnoreNames(std::string_view content, const std::vector<std::string>& existing) {
  ImportedNames result;
  NameSet taken;
  // Once taken holds kMaxGroupNames names, Add fails and later names are not returned.
  for (const std::string& name : existing) taken.Add(name);
  // Takes one name; false when it is invalid (the import ends).
  auto take = [&](std::string_view name) {
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    // DEL is refused on top of IsListableName's rules. Trailing spaces are kept.
    if (!IsListableName(name) || name.find('\x7f') != std::string_view::npos) return false;
    if (taken.Add(name)) result.names.emplace_back(name);
    return true;
  };
  // Takes the names of one line; false when one is invalid.
  auto takeLine = [&](std::string_view line) {
    std::string_view fileName;
    // An invalid file-form name also ends the import.
    if (IgnoreFileName(line, &fileName)) return take(fileName);
    if (!line.empty() && line.front() == '[') return true;  // a section header such as "[Ignore]"
    while (!line.empty()) {
      // Lines end only at '\n', so a CR before it is cut here as a separator and leaves no byte in
      // the name.
      size_t cut = line.find_first_of(",\r\n");
      std::string_view name = line.substr(0, cut);
      // Empty fields, as in "a,,b", are skipped, not invalid.
      if (!name.empty() && !take(name)) return false;
      if (cut == std::string_view::npos) break;
      line.remove_prefix(cut + 1);
    }
    return true;
  };
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find('\n', at);
    if (end == std::string_view::npos || end - at > kImportLineLimit)
      end = std::min(content.size(), at + kImportLineLimit);
    std::string_view line = content.substr(at, end - at);
    // The '\n' is skipped only when the cut fell on it.
    at = end < content.size() && content[end] == '\n' ? end + 1 : end;
    if (!takeLine(line)) {
      result.invalid = true;
      break;
    }
  }
  return result;
}
