#include "session/ignore_store.h"

#include "core/settings.h"
#include "core/numbers.h"
#include "platform/files.h"

namespace {

bool ReadExternalFlag(IgnoreStorage& storage) {
  std::optional<std::string> value = storage.ReadKey(kIgnoreExternalKey);
  return value && ParseHex(value->c_str()) == 1;
}

// The settings-file form: each key overwritten in order, then the surplus keys
// removed from the end, so the section never has a gap before an old entry.
bool SaveInternal(IgnoreStorage& storage, const std::vector<IgnoreEntry>& entries) {
  for (size_t at = 0; at < entries.size(); ++at)
    if (!storage.WriteKey(std::to_string(at), FormatIgnoreEntry(entries[at]).c_str())) return false;
  size_t stored = entries.size();
  while (storage.ReadKey(std::to_string(stored))) ++stored;
  while (stored > entries.size())
    if (!storage.WriteKey(std::to_string(--stored), nullptr)) return false;
  return storage.WriteKey(kIgnoreExternalKey, "0");
}

// The external form: the file first, then the flag, then the old keys go.
bool SaveExternal(IgnoreStorage& storage, const std::vector<IgnoreEntry>& entries) {
  if (!storage.WriteExternal(FormatIgnoreFile(entries))) return false;
  if (!storage.WriteKey(kIgnoreExternalKey, "1")) return false;
  for (size_t key = 0; storage.ReadKey(std::to_string(key)); ++key)
    if (!storage.WriteKey(std::to_string(key), nullptr)) return false;
  return true;
}

}  // namespace

SettingsIgnoreStorage::SettingsIgnoreStorage() : iniPath_(IniPath()), externalPath_(CompanionIniPath("Ignore")) {}

std::optional<std::string> SettingsIgnoreStorage::ReadKey(const std::string& key) {
  IniFile ini(iniPath_);
  if (!ini.HasKey(kIgnoreSection, key.c_str())) return std::nullopt;
  return ini.ReadString(kIgnoreSection, key.c_str(), "", 1024);
}

bool SettingsIgnoreStorage::WriteKey(const std::string& key, const char* value) {
  return IniFile(iniPath_).WriteString(kIgnoreSection, key.c_str(), value);
}

std::optional<std::string> SettingsIgnoreStorage::ReadExternal() {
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
    if (content && content->size() <= kIgnoreFileLimit && HasIgnoreFileHeader(*content))
      entries = ParseIgnoreFile(*content, now);
    else if (content || storage.ExternalExists())
      result = IgnoreLoad::ExternalUnreadable;
  } else {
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
  std::vector<IgnoreEntry> entries = list.TakeForSave();
  bool external = entries.size() >= kExternalIgnoreSize || ReadExternalFlag(storage);
  bool saved = external ? SaveExternal(storage, entries) : SaveInternal(storage, entries);
  if (!saved) {
    list.SetChanged(true);
    return IgnoreSave::Failed;
  }
  return IgnoreSave::Saved;
}
