#pragma once
// Importing an ignore list from a file into the ignore dialog's name box:
// the external ignore file's own lines ("0=name,0x..."), or any text of names
// separated by commas and line breaks.
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kImportLineLimit = 1024;
inline constexpr char kImportInvalidData[] = "Invalid data was detected.\nThis might not be a valid list.";

struct ImportedNames {
  std::vector<std::string> names;  // valid names not yet in the box, in file order
  bool invalid = false;            // a name was empty, too long or held control bytes: the import ended there
};

// Reads `content` line by line (each line at most kImportLineLimit bytes; a
// longer one is split). A line that begins with a digit and has "=" followed
// later by "," and "0x" gives the name between "=" and ","; any other line is
// split at commas into names; a line beginning with "[" (a section header)
// is skipped. Each name, after its leading spaces, must be 1
// to 32 bytes without control bytes; the first invalid one ends the import.
// Names already in `existing` or already taken (ignoring case) are skipped.
ImportedNames ImportIgnoreNames(std::string_view content, const std::vector<std::string>& existing);
