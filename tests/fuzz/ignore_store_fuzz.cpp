// The ignore list loaded from any settings file and any external ignore
// file, through the program's own storage. Every entry loaded is a name a
// list takes, once, with an expiry still to come; loading writes nothing; a
// list that loaded is saved (in the form its size chooses) and loads again as
// the same list.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/settings.h"
#include "platform/files.h"
#include "session/ignore_store.h"
#include "session/user_record.h"
#include "tests/fuzz/settings_fuzz_support.h"

namespace {

constexpr uint32_t kNow = 1700000000;

std::string FileOrNothing(const std::string& path) {
  std::optional<std::string> content = platform::ReadWholeFile(path);
  return content ? *content : std::string("(none)");
}

void CheckEntries(const std::vector<IgnoreEntry>& entries) {
  if (entries.size() > kMaxIgnoreEntries) std::abort();
  for (const IgnoreEntry& entry : entries)
    if (!IsListableName(entry.name) || entry.expiry <= kNow) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartWithScratchSettingsOnce();
  FuzzedDataProvider in(data, size);
  const bool externalThere = in.ConsumeBool();
  const std::string settings = in.ConsumeRandomLengthString(size);
  const std::string external = in.ConsumeRemainingBytesAsString();
  const std::string iniPath = IniPath(), externalPath = CompanionIniPath("Ignore");
  if (!platform::WriteFileAtomic(iniPath, settings)) std::abort();
  unlink(externalPath.c_str());
  if (externalThere && !platform::WriteFileAtomic(externalPath, external)) std::abort();

  SettingsIgnoreStorage storage;
  IgnoreList list;
  IgnoreLoad load = LoadIgnoreList(storage, list, kNow);
  const std::vector<IgnoreEntry> entries = list.Entries();
  CheckEntries(entries);
  if (list.Changed()) std::abort();
  if (FileOrNothing(iniPath) != settings || FileOrNothing(externalPath) != (externalThere ? external : "(none)"))
    std::abort();
  if (load != IgnoreLoad::Loaded) return 0;

  list.SetChanged(true);
  if (SaveIgnoreList(storage, list) != IgnoreSave::Saved || list.Changed()) std::abort();
  IgnoreList again;
  if (LoadIgnoreList(storage, again, kNow) != IgnoreLoad::Loaded) std::abort();
  if (again.Entries() != entries) std::abort();
  return 0;
}
