// The buddy file reader over any bytes: every name it returns is one a list
// takes, none twice, never more than the list holds, and writing the names
// back and reading them again gives the same names.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "session/buddy_file.h"
#include "session/string_list.h"
#include "session/user_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  BuddyFile file = ParseBuddyFile(text);
  if (!file.recognised && !file.names.empty()) std::abort();
  if (file.names.size() > kMaxBuddies) std::abort();
  std::unordered_set<std::string> seen;
  for (const std::string& name : file.names) {
    if (!IsListableName(name)) std::abort();
    if (!seen.insert(FoldedName(name)).second) std::abort();
  }
  BuddyFile again = ParseBuddyFile(FormatBuddyFile(file.names));
  if (!again.recognised || again.cut || again.names != file.names) std::abort();
  return 0;
}
