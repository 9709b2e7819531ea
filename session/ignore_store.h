#pragma once
// Where the ignore list is kept. Up to 100 entries it lives in the settings
// file's [Ignore] section as keys "0", "1", ... each "name,0x%08x" (the
// expiry); from the 101st on, or once [Ignore] external is 1, it lives in the
// external file beside the settings file (CORVELLE_Ignore.INI beside
// CORVELLE.INI), whose bytes are "[Ignore]\r\n", one "%d=name,0x%08x\r\n" a
// line, and a final "\r\n".
//
// Saving never loses the list: the external file is written to a new file
// that replaces the old one, and is complete before the settings say
// `external`; the [Ignore] section is written whole in one write. Whenever a
// write fails, every entry of the previous list can be read back. A name that
// a list cannot hold (IsListableName: a line break or other control byte, too
// long) is never written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini.h"
#include "session/ignore_file.h"
#include "session/ignore_list.h"

inline constexpr char kIgnoreSection[] = "Ignore";
inline constexpr char kIgnoreExternalKey[] = "external";
// Lists of this size or more go to the external file.
inline constexpr size_t kExternalIgnoreSize = 101;
// The most of the external file that is read.
inline constexpr size_t kIgnoreFileLimit = 8u << 20;

// The two places the list is stored. Tests replace them to fail part-way.
class IgnoreStorage {
 public:
  virtual ~IgnoreStorage() = default;
  // [Ignore] key, or nothing when it is missing.
  virtual std::optional<std::string> ReadKey(const std::string& key) = 0;
  // Replaces the whole [Ignore] section by `entries` in one write. False when
  // the file could not be written (and then it is as it was).
  virtual bool WriteSection(const std::vector<platform::IniEntry>& entries) = 0;
  // The external file's content (at most kIgnoreFileLimit + 1 bytes, so that
  // a longer file shows), or nothing when it cannot be read.
  virtual std::optional<std::string> ReadExternal() = 0;
  virtual bool ExternalExists() = 0;
  // The external file's name, for messages.
  virtual std::string ExternalName() const = 0;
  // Replaces the external file as a whole (temporary file and rename).
  virtual bool WriteExternal(std::string_view content) = 0;
};

// The program's settings file (IniPath) and the external file beside it
// (CompanionIniPath "Ignore"), as they are when the storage is made.
class SettingsIgnoreStorage : public IgnoreStorage {
 public:
  SettingsIgnoreStorage();
  std::optional<std::string> ReadKey(const std::string& key) override;
  bool WriteSection(const std::vector<platform::IniEntry>& entries) override;
  std::optional<std::string> ReadExternal() override;
  bool ExternalExists() override;
  std::string ExternalName() const override { return externalPath_; }
  bool WriteExternal(std::string_view content) override;
  const std::string& ExternalPath() const { return externalPath_; }

 private:
  std::string iniPath_;
  std::string externalPath_;
};

enum class IgnoreLoad {
  Loaded,
  // The external file exists but could not be read whole (unreadable, not
  // an ignore file, or longer than kIgnoreFileLimit): the list is empty or
  // partial, and saving it would destroy the file's entries.
  ExternalUnreadable,
};
// Loads the list from wherever the settings say it is (a missing external
// file gives an empty list) and clears its changed-flag.
IgnoreLoad LoadIgnoreList(IgnoreStorage& storage, IgnoreList& list, uint32_t now);

enum class IgnoreSave { Unchanged, Saved, Failed };
// Saves the list when it changed, in the form its size and [Ignore] external
// choose, and then clears the changed-flag. On failure the flag stays set
// (the next change point tries again) and what was stored before stays readable.
IgnoreSave SaveIgnoreList(IgnoreStorage& storage, IgnoreList& list);
