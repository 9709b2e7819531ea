#pragma once
// The settings store: typed access to the INI file (CORVELLE.INI by default)
// and its companion files through the INI engine (platform/ini.h), which
// serialises every write of every thread under one lock and replaces the file
// whole on each write; reads take no lock.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_int.h"
#include "platform/ini.h"

// ---- The INI path ----------------------------------------------------------

// Sets the settings file. A given path must contain a backslash and end in
// ".ini" (any case); otherwise a box explains that the default will be used and
// the result is 0. With `initialising` set and no valid path, the path becomes
// the Windows directory + "\CORVELLE.INI". With `initialising` clear and no
// path, the path is only forgotten (at exit). Returns 1 when `path` was taken.
int SetIniPath(bool initialising, const char* path);
// The current path, or "CORVELLE.INI" when none is set.
std::string IniPath();
// The path with its ".INI" ending (any case) cut off, then "_", the suffix and
// ".INI": C:\x\My.Ini + "buddy" = C:\x\My_buddy.INI. Without such an ending,
// "_" and the suffix are appended and nothing else.
std::string CompanionIniPath(std::string_view suffix);
// A file the user names: a relative name lies in the settings file's folder
// (where the user's own files are), an absolute one ("C:\x", "\x", "/x")
// stays as it is.
std::string BesideSettings(std::string_view name);

// ---- One settings file -----------------------------------------------------

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // True when the key is there (with any value, also an empty one).
  bool HasKey(const char* section, const char* key) const;
  // The text as stored, or `def` when missing, cut to capacity - 1 bytes.
  std::string ReadString(const char* section, const char* key, std::string_view def,
                         size_t capacity = 513) const;
  // value == nullptr deletes the key.
  bool WriteString(const char* section, const char* key, const char* value) const;
  bool WriteString(const char* section, const char* key, const std::string& value) const {
    return WriteString(section, key, value.c_str());
  }

  // Integers are stored as "0x%lX"; see ParseHex for the reading rule.
  int32_t ReadInt(const char* section, const char* key, int32_t def) const;
  bool WriteInt(const char* section, const char* key, int32_t value) const;

  // Escaped text (see ini_escape.h). A missing key yields `def` cut to
  // capacity - 1 bytes; a present one is unescaped into at most capacity - 1.
  std::string ReadEscaped(const char* section, const char* key, std::string_view def, size_t capacity) const;
  bool WriteEscaped(const char* section, const char* key, std::string_view value) const;
  // As ReadEscaped, but a value is unescaped only when it looks escaped.
  std::string ReadLegacyEscaped(const char* section, const char* key, std::string_view def,
                                size_t capacity) const;

  // Hidden values: every byte complemented and stored as a checked binary
  // value. A missing, malformed or wrong-length value reads as `size` zeros.
  bool WriteHidden(const char* section, const char* key, const void* data, size_t size) const;
  void ReadHidden(const char* section, const char* key, void* data, size_t size) const;
  // The hidden form of a text: `size` bytes, the text padded with zeros.
  bool WriteHiddenText(const char* section, const char* key, std::string_view text, size_t size) const;
  std::string ReadHiddenText(const char* section, const char* key, size_t size) const;

  // Binary values in the platform's checked form; false when missing or bad.
  bool WriteBinary(const char* section, const char* key, const void* data, size_t size) const;
  bool ReadBinary(const char* section, const char* key, void* data, size_t size) const;

  // The section's lines as "key=value" strings.
  std::vector<std::string> ReadSection(const char* section) const;
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(const char* section) const;
  // Replaces the whole section by `entries` in one write ("key", "value" as
  // stored). False, with nothing written, when the file cannot be written or
  // an entry holds a line break (see platform::IniWriteSection).
  bool WriteSection(const char* section, const std::vector<platform::IniEntry>& entries) const;
  bool DeleteSection(const char* section) const;
  bool DeleteKey(const char* section, const char* key) const;

  // Numbered lists guarded by the `Virgin` key. ReadNumberedList returns
  // nothing while `Virgin` reads non-zero (the owner then installs its built-in
  // list); otherwise one row a number from 0, each row the values of the keys
  // prefix + number, until the first row whose first value is empty.
  std::optional<std::vector<std::vector<std::string>>> ReadNumberedList(
      const char* section, const std::vector<const char*>& prefixes, size_t capacity = 513) const;
  // Replaces the section, in one write, by `Virgin`=0x0 and the rows from number 0.
  bool WriteNumberedList(const char* section, const std::vector<const char*>& prefixes,
                         const std::vector<std::vector<std::string>>& rows) const;

 private:
  std::string path_;
};

// The main settings file (IniPath()).
IniFile MainIni();

// ---- The main file's operations by their usual names ------------------------

std::string ReadIniString(const char* section, const char* key, std::string_view def, size_t capacity = 513);
bool WriteIniString(const char* section, const char* key, const char* value);
int32_t ReadIniInt(const char* section, const char* key, int32_t def);
bool WriteIniInt(const char* section, const char* key, int32_t value);
// Reads [Options] key with the field's value as the default and stores the
// result back into the field.
void ReadOption(const char* key, int32_t& field);
void ReadOption(const char* key, AtomicInt& field);
std::string ReadIniEscaped(const char* section, const char* key, std::string_view def, size_t capacity);
bool WriteIniEscaped(const char* section, const char* key, std::string_view value);
std::string ReadIniLegacyEscaped(const char* section, const char* key, std::string_view def, size_t capacity);
bool WriteIniHidden(const char* section, const char* key, const void* data, size_t size);
void ReadIniHidden(const char* section, const char* key, void* data, size_t size);
std::vector<std::string> ReadIniSection(const char* section);
bool DeleteIniSection(const char* section);
