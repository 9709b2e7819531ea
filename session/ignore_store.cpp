/*
 * Stores the ignore list in one of two forms through an IgnoreStorage: numbered keys in the
 * settings section, or one external file flagged by `external` = 1 in that section. LoadIgnoreList
 * follows the stored flag. SaveIgnoreList goes external when the storable list reaches
 * kExternalIgnoreSize or when the flag is already set, so an external list stays external after it
 * shrinks.
 */
#include "session/ignore_store.h"

#include "core/settings.h"
#include "core/numbers.h"
#include "platform/files.h"
#include "session/user_record.h"

namespace {

bool ReadExternalFlag(IgnoreStorage& storage) {
  std::optional<std::string> value = storage.ReadKey(kIgnoreExternalKey);
  // A missing key, or any value that does not parse as hex 1, means the section form.
  return value && ParseHex(value->c_str()) == 1;
}

std::vector<IgnoreEntry> Storable(std::vector<IgnoreEntry> entries) {
  std::erase_if(entries, [](const IgnoreEntry& entry) { return !IsListableName(entry.name); });
  return entries;
}

// The settings-file form: `external` = 0 and the entries, the section in one write.
bool SaveInternal(IgnoreStorage& storage, const std::vector<IgnoreEntry>& entries) {
  std::vector<platform::IniEntry> section = {{kIgnoreExternalKey, "0"}};
  // Keys run 0, 1, 2, ... with no gap, since loading stops at the first missing key; three entries
  // give keys external, 0, 1 and 2.
  for (size_t at = 0; at < entries.size(); ++at) section.push_back({std::to_string(at), FormatIgnoreEntry(entries[at])});
  return storage.WriteSection(section);
}

// The external form: the file first, then the section holding `external` = 1 alone.
bool SaveExternal(IgnoreStorage& storage, const std::vector<IgnoreEntry>& entries) {
  // The && skips the section write when the file write fails, so the flag still names the form
  // that was stored before.
  return storage.WriteExternal(FormatIgnoreFile(entries)) && storage.WriteSection({{kIgnoreExternalKey, "1"}});
}

}  // namespace

SettingsIgnoreStorage::SettingsIgnoreStorage() : iniPath_(IniPath()), externalPath_(CompanionIniPath("Ignore")) {}

std::optional<std::string> SettingsIgnoreStorage::ReadKey(const std::string& key) {
  IniFile ini(iniPath_);
  if (!ini.HasKey(kIgnoreSection, key.c_str())) return std::nullopt;
  return ini.ReadString(kIgnoreSection, key.c_str(), "", 1024);
}

bool SettingsIgnoreStorage::WriteSection(const std::vector<platform::IniEntry>& entries) {
  return IniFile(iniPath_).WriteSection(kIgnoreSection, entries);
}

std::optional<std::string> SettingsIgnoreStorage::ReadExternal() {
  // One byte past the limit is read so that an oversized file can be told apart from one exactly
  // at the limit.
  return platform::ReadFileHead(externalPath_, kIgnoreFileLimit + 1);
}

bool SettingsIgnoreStorage::ExternalExists() { return platform::FileExists(externalPath_); }

bool SettingsIgnoreStorage::WriteExternal(std::string_view content) {
  return platform::WriteFileAtomic(externalPath_, content);
}

IgnoreLoad LoadIgnoreList(IgnoreStorage& storage, IgnoreList& list, uint32_t now) {
  std::vector<IgnoreEntry> entries;
  IgnoreLoad result = IgnoreLoad::Loaded;
  if (ReadExternalFlag(storage)) {
    std::optional<std::string> content = storage.ReadExternal();
    // Content that is unreadable, headerless or oversized reports ExternalUnreadable; a file that
    // does not exist loads as an empty list with Loaded.
    if (content && content->size() <= kIgnoreFileLimit && HasIgnoreFileHeader(*content))
      entries = ParseIgnoreFile(*content, now);
    else if (content || storage.ExternalExists())
      result = IgnoreLoad::ExternalUnreadable;
  } else {
    // A value that ParseIgnoreEntry rejects is skipped without ending the walk and without
    // counting toward kMaxIgnoreEntries.
    for (size_t key = 0; entries.size() < kMaxIgnoreEntries; ++key) {
      std::optional<std::string> value = storage.ReadKey(std::to_string(key));
      if (!value) break;
      if (std::optional<IgnoreEntry> entry = ParseIgnoreEntry(*value, now)) entries.push_back(*entry);
    }
  }
  list.Replace(std::move(entries));
  return result;
}

IgnoreSave SaveIgnoreList(IgnoreStorage& storage, IgnoreList& list) {
  if (!list.Changed()) return IgnoreSave::Unchanged;
  std::vector<IgnoreEntry> entries = Storable(list.TakeForSave());
  // The size is counted after unlistable names are dropped: 101 storable entries go external, and
  // so do 50 when the flag is already 1.
  bool external = entries.size() >= kExternalIgnoreSize || ReadExternalFlag(storage);
  bool saved = external ? SaveExternal(storage, entries) : SaveInternal(storage, entries);
  if (!saved) {
    // The changed-flag is set again so that a later save retries.
    list.SetChanged(true);
    return IgnoreSave::Failed;
  }
  return IgnoreSave::Saved;
}
