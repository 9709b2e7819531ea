#include "session/ignore_store.h"

#include "core/chars.h"
#include "core/settings.h"
#include "core/numbers.h"
#include "core/text_format.h"
#include "platform/files.h"
#include "session/user_record.h"

namespace {

constexpr std::string_view kFileHeader = "[Ignore]";

// The expiry text after the comma: optional blanks, an optional "0x", then
// hexadecimal digits up to the first other byte.
uint32_t ParseExpiry(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at]))) ++at;
  if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") at += 2;
  uint64_t value = 0;
  for (; at < text.size() && IsHexDigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 16 + static_cast<uint64_t>(HexDigitValue(static_cast<unsigned char>(text[at])));
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return static_cast<uint32_t>(value);
}

// The next line of `text` from `at` (ending at CR LF, LF or CR); moves `at` past it.
std::string_view NextLine(std::string_view text, size_t& at) {
  size_t end = text.find_first_of("\r\n", at);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(at, end - at);
  at = end;
  if (at < text.size() && text[at] == '\r') ++at;
  if (at < text.size() && text[at] == '\n') ++at;
  return line;
}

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
  return platform::ReadFileHead(externalPath_, kIgnoreFileLimit);
}

bool SettingsIgnoreStorage::WriteExternal(std::string_view content) {
  return platform::WriteFileAtomic(externalPath_, content);
}

std::optional<IgnoreEntry> ParseIgnoreEntry(std::string_view text, uint32_t now) {
  size_t comma = text.rfind(',');
  std::string_view name = text.substr(0, comma);
  uint32_t expiry = comma == std::string_view::npos ? ExpiryAfterDays(now, kDefaultIgnoreSeconds / kSecondsPerDay)
                                                    : ParseExpiry(text.substr(comma + 1));
  if (!IsListableName(name) || expiry <= now) return std::nullopt;
  return IgnoreEntry{std::string(name), expiry};
}

std::string FormatIgnoreEntry(const IgnoreEntry& entry) {
  return FormatString("%s,0x%08x", entry.name.c_str(), static_cast<unsigned>(entry.expiry));
}

std::vector<IgnoreEntry> ParseIgnoreFile(std::string_view content, uint32_t now) {
  std::vector<IgnoreEntry> entries;
  size_t at = 0;
  if (NextLine(content, at) != kFileHeader) return entries;
  while (at < content.size() && entries.size() < kMaxIgnoreEntries) {
    std::string_view line = NextLine(content, at);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals + 1 >= line.size()) break;
    if (std::optional<IgnoreEntry> entry = ParseIgnoreEntry(line.substr(equals + 1), now)) entries.push_back(*entry);
  }
  return entries;
}

std::string FormatIgnoreFile(const std::vector<IgnoreEntry>& entries) {
  std::string content(kFileHeader);
  content += "\r\n";
  for (size_t at = 0; at < entries.size(); ++at)
    content += std::to_string(at) + "=" + FormatIgnoreEntry(entries[at]) + "\r\n";
  content += "\r\n";
  return content;
}

void LoadIgnoreList(IgnoreStorage& storage, IgnoreList& list, uint32_t now) {
  std::vector<IgnoreEntry> entries;
  if (ReadExternalFlag(storage)) {
    if (std::optional<std::string> content = storage.ReadExternal()) entries = ParseIgnoreFile(*content, now);
  } else {
    for (size_t key = 0; entries.size() < kMaxIgnoreEntries; ++key) {
      std::optional<std::string> value = storage.ReadKey(std::to_string(key));
      if (!value) break;
      if (std::optional<IgnoreEntry> entry = ParseIgnoreEntry(*value, now)) entries.push_back(*entry);
    }
  }
  list.Replace(std::move(entries));
}

IgnoreSave SaveIgnoreList(IgnoreStorage& storage, IgnoreList& list) {
  if (!list.Changed()) return IgnoreSave::Unchanged;
  std::vector<IgnoreEntry> entries = list.Entries();
  bool external = entries.size() >= kExternalIgnoreSize || ReadExternalFlag(storage);
  bool saved = external ? SaveExternal(storage, entries) : SaveInternal(storage, entries);
  if (!saved) return IgnoreSave::Failed;
  list.SetChanged(false);
  return IgnoreSave::Saved;
}
