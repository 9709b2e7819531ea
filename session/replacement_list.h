#pragma once
// The user's replacements: patterns such as "<hello>" and the text each
// stands for. The markup tags form the write-protected head of the list, the
// built-in defaults may be changed but not deleted, everything else is the
// user's. The list is kept in the [Replacement] section of the settings file.
// The dialog on the user-interface thread changes it while the session thread
// expands event macros with it, so every access goes through the list's lock.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile;

inline constexpr size_t kReplacementNameLimit = 64;    // characters of a pattern
inline constexpr size_t kReplacementValueLimit = 511;  // characters of a replacement
// The most entries the list holds, tags and defaults included: far beyond
// what a user writes, a bound on what a damaged or hostile file can load.
inline constexpr size_t kMaxReplacements = 1000;
// Shown when a settings file holds more pairs than the list takes.
std::string ReplacementsTooManyText();
// Shown when an entry cannot be added to a full list.
inline constexpr std::string_view kReplacementsFullText =
    "The replacement list is full. Delete a replacement before adding another.";
// Shown when the list could not be written to the settings file.
inline constexpr std::string_view kReplacementsNotSavedText =
    "*** The replacements could not be saved to the settings file.";
// A value that begins with this byte matches only as a whole word; the byte is
// not part of the inserted text.
inline constexpr char kWholeWordMark = '\x01';

struct Replacement {
  std::string name;
  std::string value;
  bool operator==(const Replacement&) const = default;
};

// How far an entry may be edited, decided by its name.
enum class Protection {
  Free,           // may be changed or deleted
  ChangeOnly,     // a built-in default: may be changed, not deleted
  WriteProtected, // a tag or variable: may not be changed or deleted
};
// Write-protected when the name contains (without regard to case) a tag of the
// markup or a variable name; change-only when it contains a default's name.
Protection ProtectionOf(std::string_view name);

// The text the dialog's status line shows for an entry of `protection`.
std::string_view ProtectionText(Protection protection);

// The built-in default entries, in the order they are installed.
const std::vector<Replacement>& DefaultReplacements();

class ReplacementList {
 public:
  // A new list holds the tags and the defaults.
  ReplacementList();

  // A copy of the entries in list order.
  std::vector<Replacement> Entries() const;
  std::optional<std::string> Find(std::string_view name) const;

  // The replace command. Ignores an empty name, a value equal to the name and a
  // write-protected name; an empty value does not delete a default. Otherwise
  // removes any entry of that name and, with a non-empty value, appends the new
  // entry (names and values cut to their limits). A new name is refused while
  // the list holds kMaxReplacements entries (Full). True when the list changed.
  bool Set(std::string_view name, std::string_view value);
  // The list holds kMaxReplacements entries: no new name can be added.
  bool Full() const;

  // Replaces the whole list by the tags and the defaults ("Reset All to
  // Default").
  void Reset();

  // Reads [Replacement]: while `Virgin` is missing or 1, the tags and the
  // defaults; otherwise the tags, then the saved pairs (a pair whose name
  // equals its value is skipped, a name already present keeps its entry),
  // then the defaults whose names are not there yet. Reading stops when the
  // list is full; false then (ReplacementsTooManyText says so), true when
  // every saved pair was read.
  bool Load(const IniFile& ini);
  // Replaces [Replacement] in one write by `Virgin`=0 and every entry but the
  // tag table as "Nam%d"/"Val%d" from 0 (escaped), so whatever Load took is
  // kept, and a failed save leaves the previous section whole.
  bool Save(const IniFile& ini);

 private:
  static std::vector<Replacement> Builtin();
  mutable std::mutex lock_;
  std::vector<Replacement> entries_;
};
