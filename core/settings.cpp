/*
 * Keeps the settings file's path behind a lock and reads and writes its values through the
 * platform ini calls. IniFile holds a path, and MainIni builds one from the current path on each
 * call, so the free functions at the end always use whatever SetIniPath chose last. Integers are
 * stored as hex text, escaped strings go through the ini_escape helpers, and hidden values are
 * stored bitwise inverted as binary. Some reads pass the kMissing marker as the default, so a
 * result equal to it means the key is absent rather than empty.
 */
#include "core/settings.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/ini_escape.h"
#include "core/numbers.h"
#include "platform/ask.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace {

// g_pathLock guards g_iniPath. IniPath copies the path under the lock. An empty optional means no
// path is set, and IniPath then gives the bare file name.
std::mutex g_pathLock;
std::optional<std::string> g_iniPath;

// Case-insensitive test for a ".ini" suffix: in "A.INI" each tail letter A–Z gets 32 added, so 'I'
// compares as 'i'. Only ASCII capitals are folded.
bool EndsWithIniNoCase(std::string_view path) {
  if (path.size() < 4) return false;
  std::string_view tail = path.substr(path.size() - 4);
  const char* want = ".ini";
  for (size_t i = 0; i < 4; ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != want[i]) return false;
  }
  return true;
}

// Splits a zero-separated list as the platform returns it.
std::vector<std::string> SplitZeroList(const char* data, size_t length) {
  std::vector<std::string> items;
  size_t pos = 0;
  // Stops at `length` or at an empty item, the double zero. For example, "a\0bc\0\0" with length 6
  // gives {"a", "bc"}: pos goes 0, 2, 5, and data[5] is zero.
  while (pos < length && data[pos]) {
    size_t n = std::strlen(data + pos);
    items.emplace_back(data + pos, n);
    pos += n + 1;
  }
  return items;
}

// Buffer for section and key-name lists; SectionNames uses its own 32767.
constexpr size_t kListBuffer = 65536;
const char kMissing[] = "\xFF";

}  // namespace

// The old path is cleared first, even when the new one is refused. Only a path with a backslash
// and a .ini suffix is taken, returning 1. Otherwise any given path draws a warning, and the call
// returns 0. When initialising, it falls back to CORVELLE.INI in the Windows directory; when not
// initialising, it leaves no path, so IniPath gives the bare name.
int SetIniPath(bool initialising, const char* path) {
  std::lock_guard<std::mutex> lock(g_pathLock);
  g_iniPath.reset();
  if (path && std::strchr(path, '\\') && EndsWithIniNoCase(path)) {
    g_iniPath = path;
    return 1;
  }
  if (path)
    platform::Ask(
        "Ini filename must contain a path specifier '\\'\nand the extension must be '.ini'\nThe default value "
        "will be used.",
        "Corvelle");
  if (initialising) {
    std::string dir = platform::WindowsDirectory();
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    g_iniPath = dir + "CORVELLE.INI";
  }
  return 0;
}

std::string IniPath() {
  std::lock_guard<std::mutex> lock(g_pathLock);
  return g_iniPath ? *g_iniPath : "CORVELLE.INI";
}

// A path like "C:\\X\\CORVELLE.INI" with suffix "LOG" becomes "C:\\X\\CORVELLE_LOG.INI". A path
// without .ini just gets "_LOG" appended.
std::string CompanionIniPath(std::string_view suffix) {
  std::string path = IniPath();
  if (EndsWithIniNoCase(path)) return path.substr(0, path.size() - 4) + "_" + std::string(suffix) + ".INI";
  return path + "_" + std::string(suffix);
}

// A name counts as absolute when it starts with a slash or backslash, or has a colon at index 1
// ("C:..."). Otherwise it is joined to the settings file's directory, or returned unchanged when
// that path has no separator.
std::string BesideSettings(std::string_view name) {
  const bool absolute = (!name.empty() && (name[0] == '\\' || name[0] == '/')) || (name.size() > 1 && name[1] == ':');
  if (absolute) return std::string(name);
  const std::string ini = IniPath();
  const size_t slash = ini.find_last_of("\\/");
  return slash == std::string::npos ? std::string(name) : ini.substr(0, slash + 1) + std::string(name);
}

IniFile MainIni() { return IniFile(IniPath()); }

// The platform reports the length it wrote. The result is kept under `capacity`, so capacity 1
// always gives an empty string.
std::string IniFile::ReadString(const char* section, const char* key, std::string_view def, size_t capacity) const {
  if (capacity == 0) return {};
  std::string out(capacity, '\0');
  std::string defText(def);
  size_t n = platform::IniRead(section, key, defText.c_str(), out.data(), capacity, path_.c_str());
  out.resize(n < capacity ? n : capacity - 1);
  return out;
}

bool IniFile::HasKey(const char* section, const char* key) const {
  // Capacity 3 holds up to two characters. Any stored value, even an empty one, reads back
  // different from the marker.
  return ReadString(section, key, kMissing, sizeof kMissing + 1) != kMissing;
}

bool IniFile::WriteString(const char* section, const char* key, const char* value) const {
  return platform::IniWrite(section, key, value, path_.c_str());
}

// The default is written in the same "0x..." form as stored values, so a missing key goes through
// ParseHex just like a stored one; for example, -1 gives "0xFFFFFFFF".
int32_t IniFile::ReadInt(const char* section, const char* key, int32_t def) const {
  char defText[32];
  std::snprintf(defText, sizeof defText, "0x%lX", static_cast<unsigned long>(static_cast<uint32_t>(def)));
  return static_cast<int32_t>(ParseHex(ReadString(section, key, defText, 32).c_str()));
}

bool IniFile::WriteInt(const char* section, const char* key, int32_t value) const {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(static_cast<uint32_t>(value)));
  return WriteString(section, key, text);
}

std::string IniFile::ReadEscaped(const char* section, const char* key, std::string_view def, size_t capacity) const {
  if (capacity == 0) return {};
  // The raw buffer has room for escaped text up to four times the allowed length. Only the
  // unescaped result is held to capacity - 1.
  std::string raw = ReadString(section, key, kMissing, capacity * 4 + 1);
  if (raw == kMissing) return std::string(def.substr(0, capacity - 1));
  return UnescapeIniValue(raw, capacity - 1);
}

bool IniFile::WriteEscaped(const char* section, const char* key, std::string_view value) const {
  return WriteString(section, key, EscapeIniValue(value));
}

std::string IniFile::ReadLegacyEscaped(const char* section, const char* key, std::string_view def,
                                       size_t capacity) const {
  if (capacity == 0) return {};
  std::string raw = ReadString(section, key, kMissing, capacity * 4 + 1);
  if (raw == kMissing) return std::string(def.substr(0, capacity - 1));
  // Values that don't look escaped are returned raw, cut to capacity - 1.
  if (!LooksEscaped(raw)) return raw.substr(0, capacity - 1);
  return UnescapeIniValue(raw, capacity - 1);
}

// Each byte is inverted before storing; for example, 0x41 is stored as 0xBE. ReadHidden inverts it
// back.
bool IniFile::WriteHidden(const char* section, const char* key, const void* data, size_t size) const {
  std::string inverted(static_cast<const char*>(data), size);
  for (char& c : inverted) c = static_cast<char>(~c);
  return WriteBinary(section, key, inverted.data(), size);
}

void IniFile::ReadHidden(const char* section, const char* key, void* data, size_t size) const {
  auto* bytes = static_cast<unsigned char*>(data);
  // If the read fails, the buffer is zeroed, so ReadHiddenText then gives an empty string.
  if (!ReadBinary(section, key, bytes, size)) {
    std::memset(bytes, 0, size);
    return;
  }
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(~bytes[i]);
}

bool IniFile::WriteHiddenText(const char* section, const char* key, std::string_view text, size_t size) const {
  std::string padded(size, '\0');
  // The stored block is always exactly `size` bytes. Longer text is cut, and shorter text is
  // zero-padded; ReadHiddenText ends at the first zero byte.
  std::memcpy(padded.data(), text.data(), text.size() < size ? text.size() : size);
  return WriteHidden(section, key, padded.data(), size);
}

std::string IniFile::ReadHiddenText(const char* section, const char* key, size_t size) const {
  std::string bytes(size, '\0');
  ReadHidden(section, key, bytes.data(), size);
  bytes.resize(std::strlen(bytes.c_str()));
  return bytes;
}

bool IniFile::WriteBinary(const char* section, const char* key, const void* data, size_t size) const {
  return platform::IniWriteStruct(section, key, data, size, path_.c_str());
}

bool IniFile::ReadBinary(const char* section, const char* key, void* data, size_t size) const {
  return platform::IniReadStruct(section, key, data, size, path_.c_str());
}

std::vector<std::string> IniFile::ReadSection(const char* section) const {
  std::string buffer(kListBuffer, '\0');
  size_t n = platform::IniReadSection(section, buffer.data(), buffer.size(), path_.c_str());
  return SplitZeroList(buffer.data(), n);
}

std::vector<std::string> IniFile::SectionNames() const {
  std::string buffer(32767, '\0');
  // A null section asks for the section names, and a null key in KeyNames asks for the section's
  // key names.
  size_t n = platform::IniRead(nullptr, nullptr, "", buffer.data(), buffer.size(), path_.c_str());
  return SplitZeroList(buffer.data(), n);
}

std::vector<std::string> IniFile::KeyNames(const char* section) const {
  std::string buffer(kListBuffer, '\0');
  size_t n = platform::IniRead(section, nullptr, "", buffer.data(), buffer.size(), path_.c_str());
  return SplitZeroList(buffer.data(), n);
}

bool IniFile::WriteSection(const char* section, const std::vector<platform::IniEntry>& entries) const {
  return platform::IniWriteSection(section, entries, path_.c_str());
}

// A null key deletes the whole section, while a null value in DeleteKey deletes one key.
bool IniFile::DeleteSection(const char* section) const {
  return platform::IniWrite(section, nullptr, nullptr, path_.c_str());
}

bool IniFile::DeleteKey(const char* section, const char* key) const {
  return platform::IniWrite(section, key, nullptr, path_.c_str());
}

// A missing "Virgin" reads as 1, so a section never written by WriteNumberedList gives nullopt.
// Rows are read until the first prefix's key is empty. For example, prefixes {"Nick", "Host"} read
// Nick0, Host0, Nick1, and so on. Empty prefixes give no rows.
std::optional<std::vector<std::vector<std::string>>> IniFile::ReadNumberedList(
    const char* section, const std::vector<const char*>& prefixes, size_t capacity) const {
  if (ReadInt(section, "Virgin", 1) != 0) return std::nullopt;
  std::vector<std::vector<std::string>> rows;
  for (int index = 0;; ++index) {
    std::vector<std::string> row;
    for (const char* prefix : prefixes) {
      std::string key = prefix + std::to_string(index);
      row.push_back(ReadString(section, key.c_str(), "", capacity));
    }
    if (prefixes.empty() || row.front().empty()) break;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool IniFile::WriteNumberedList(const char* section, const std::vector<const char*>& prefixes,
                                const std::vector<std::vector<std::string>>& rows) const {
  // The whole section is written at once with Virgin 0x0. A row shorter than the prefixes leaves
  // out its missing keys, and a row whose first value is empty ends the list when it is read back.
  std::vector<platform::IniEntry> entries = {{"Virgin", "0x0"}};
  for (size_t index = 0; index < rows.size(); ++index) {
    for (size_t k = 0; k < prefixes.size() && k < rows[index].size(); ++k)
      entries.push_back({prefixes[k] + std::to_string(index), rows[index][k]});
  }
  return WriteSection(section, entries);
}

std::string ReadIniString(const char* section, const char* key, std::string_view def, size_t capacity) {
  return MainIni().ReadString(section, key, def, capacity);
}
bool WriteIniString(const char* section, const char* key, const char* value) {
  return MainIni().WriteString(section, key, value);
}
int32_t ReadIniInt(const char* section, const char* key, int32_t def) { return MainIni().ReadInt(section, key, def); }
bool WriteIniInt(const char* section, const char* key, int32_t value) {
  return MainIni().WriteInt(section, key, value);
}
// The field's current value is the default, so a missing key leaves it unchanged.
void ReadOption(const char* key, int32_t& field) { field = ReadIniInt("Options", key, field); }
void ReadOption(const char* key, AtomicInt& field) { field = ReadIniInt("Options", key, field); }
std::string ReadIniEscaped(const char* section, const char* key, std::string_view def, size_t capacity) {
  return MainIni().ReadEscaped(section, key, def, capacity);
}
bool WriteIniEscaped(const char* section, const char* key, std::string_view value) {
  return MainIni().WriteEscaped(section, key, value);
}
std::string ReadIniLegacyEscaped(const char* section, const char* key, std::string_view def, size_t capacity) {
  return MainIni().ReadLegacyEscaped(section, key, def, capacity);
}
bool WriteIniHidden(const char* section, const char* key, const void* data, size_t size) {
  return MainIni().WriteHidden(section, key, data, size);
}
void ReadIniHidden(const char* section, const char* key, void* data, size_t size) {
  MainIni().ReadHidden(section, key, data, size);
}
std::vector<std::string> ReadIniSection(const char* section) { return MainIni().ReadSection(section); }
bool DeleteIniSection(const char* section) { return MainIni().DeleteSection(section); }
