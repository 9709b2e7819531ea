// The external ignore file reader over any bytes: every entry it returns is
// a name a list takes with an expiry still to come, and writing the entries
// back and reading them again gives the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "session/ignore_import.h"
#include "session/ignore_file.h"
#include "session/user_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr uint32_t kNow = 1700000000;
  std::vector<IgnoreEntry> entries = ParseIgnoreFile(text, kNow);
  if (entries.size() > kMaxIgnoreEntries) std::abort();
  for (const IgnoreEntry& entry : entries)
    if (!IsListableName(entry.name) || entry.expiry <= kNow) std::abort();
  if (ParseIgnoreFile(FormatIgnoreFile(entries), kNow) != entries) std::abort();
  if (!text.empty()) {
    if (std::optional<IgnoreEntry> entry = ParseIgnoreEntry(text.substr(1), kNow))
      if (!IsListableName(entry->name) || entry->expiry <= kNow) std::abort();
  }
  ImportedNames imported = ImportIgnoreNames(text, {});
  for (const std::string& name : imported.names)
    if (!IsListableName(name)) std::abort();
  return 0;
}
