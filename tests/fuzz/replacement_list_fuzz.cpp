// The replacement list loaded from any settings file. What it holds begins
// with the markup tags, keeps every built-in default, has no name twice and
// no name or value beyond its limit, and never more than the list's bound;
// saved into the same file and loaded again it gives the same list (a
// hand-edited file's write-protected names included: what is loaded is
// saved), and saving that list once more changes nothing.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/files.h"
#include "session/markup_escapes.h"
#include "session/replacement_list.h"
#include "tests/fuzz/settings_fuzz_support.h"

namespace {

void CheckEntries(const std::vector<Replacement>& entries) {
  if (entries.size() > kMaxReplacements) std::abort();
  size_t at = 0;
  for (const TagEscape& tag : OutgoingTagTable()) {
    if (at >= entries.size() || entries[at].name != tag.tag || entries[at].value != tag.escape) std::abort();
    ++at;
  }
  std::set<std::string> names;
  for (const Replacement& entry : entries) {
    if (entry.name.empty() || entry.value.empty() || entry.name.size() > kReplacementNameLimit) std::abort();
    size_t valueLimit = kReplacementValueLimit + (entry.value.front() == kWholeWordMark ? 1 : 0);
    if (entry.value.size() > valueLimit) std::abort();
    if (!names.insert(entry.name).second) std::abort();
  }
  for (const Replacement& entry : DefaultReplacements())
    if (!names.count(entry.name)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchIniPath();
  if (!platform::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
  IniFile ini(path);
  ReplacementList loaded;
  loaded.Load(ini);
  const std::vector<Replacement> first = loaded.Entries();
  CheckEntries(first);

  if (!loaded.Save(ini)) std::abort();
  ReplacementList again;
  if (!again.Load(ini)) std::abort();
  const std::vector<Replacement> second = again.Entries();
  if (second != first) std::abort();

  if (!again.Save(ini)) std::abort();
  ReplacementList third;
  third.Load(ini);
  if (third.Entries() != second) std::abort();
  return 0;
}
