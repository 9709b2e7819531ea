// The group ignore and never-ignore parsers over any bytes: every kept name
// is one a list takes, none twice, none on the never-ignore list, and no
// more names are kept than lines were counted.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "session/group_ignore_parse.h"
#include "session/user_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t half = size / 2;
  NameSet never = ParseNeverIgnore(text.substr(0, half));
  GroupIgnoreRules rules;
  rules.now = 1700000000;
  rules.today = platform::CalendarTime{2023, 11, 14};
  rules.days = static_cast<int>(size % 1000);
  rules.never = &never;
  rules.isBuddy = [](std::string_view name) { return name.size() == 7; };
  GroupIgnoreParse parse = ParseGroupIgnore(text, rules);
  if (parse.kept.Size() > static_cast<size_t>(parse.counted) || parse.kept.Size() > kMaxGroupNames) std::abort();
  NameSet again;
  for (const std::string& name : parse.kept.Names()) {
    if (!IsListableName(name) || never.Contains(name) || name.size() == 7) std::abort();
    if (!again.Add(name)) std::abort();
  }
  for (const std::string& name : never.Names())
    if (!IsListableName(name)) std::abort();
  return 0;
}
