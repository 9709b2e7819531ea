#pragma once
// The text model behind the INI engine: a file parsed into sections and
// lines, queried and edited with the rules of the Windows private-profile
// functions (see platform/ini.h), and written back as a whole.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class IniModel {
 public:
  // Parses any bytes: lines end in LF, CR LF or CR; nothing is ever rejected.
  explicit IniModel(std::string_view text = {});

  // The value of a key, trimmed and unquoted; nothing when missing.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
  // Key names of a section in file order; none when the section is missing.
  std::vector<std::string> Keys(std::string_view section) const;
  // "key=value" lines (or bare lines) of a section; none when missing.
  std::vector<std::string> SectionLines(std::string_view section) const;
  std::vector<std::string> SectionNames() const;

  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Replaces every line of the section (its comments too) by `entries`, each
  // a trimmed key and value; a missing section is added at the end.
  void ReplaceSection(std::string_view section, const std::vector<std::pair<std::string_view, std::string_view>>& entries);
  // Both return false when there was nothing to remove.
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);

  // The whole file with CR LF line ends.
  std::string Text() const;

 private:
  struct Line {
    std::string key;    // trimmed; the whole line when it has no '='
    std::string value;  // trimmed, as stored (quotes kept)
    bool hasValue = false;
    bool comment = false;  // a line starting with ';': kept in the file, never listed
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
    bool headed = true;  // false only for the lines before the first header
  };
  Section* FindSection(std::string_view name);
  Section& FindOrAddSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;

  std::vector<Section> sections_;  // the first may be the lines before any header
};

// Shared by both INI engines' callers and tests: trims spaces and tabs.
std::string_view TrimBlanks(std::string_view text);

}  // namespace platform
