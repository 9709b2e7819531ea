/*
 * Parses INI text once into an ordered list of sections, each holding its lines in file order, and
 * answers lookups and edits from that list. Every public call trims its section and key names with
 * TrimBlanks and compares them through SameName, so "[ Font ]" matches a lookup for "font". Edits
 * change only the in-memory lines, and Text rebuilds the whole file from them, so blank lines and
 * the spacing around '=' are not kept. Lines before the first header live in a headless section
 * with an empty name, which an empty section name reaches.
 */
#include "platform/ini_model.h"

namespace platform {

namespace {

// Folds only ASCII case by adding 32 to A..Z, so "Font" equals "FONT", while bytes from 0x80 up
// must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Strips one matching pair of double or single quotes: "\"a b\"" gives "a b", while "\"a'" and a
// lone quote come back unchanged.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

// A line ends at the first CR or LF, and a CR LF pair is taken as one break. Any other mix only
// yields empty lines, which are dropped along with blank ones.
IniModel::IniModel(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = TrimBlanks(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    if (raw.empty()) continue;
    // A header opens a new section even when the name was seen before, and lookups then reach only
    // the first section of that name. Without a ']' the rest of the line is the name.
    if (raw.front() == '[') {
      size_t close = raw.find(']');
      std::string_view name = TrimBlanks(raw.substr(1, close == std::string_view::npos ? raw.npos : close - 1));
      sections_.push_back(Section{std::string(name), {}});
      continue;
    }
    // Lines before any header go into a section marked unheaded, so Text writes them back without
    // a header.
    if (sections_.empty()) sections_.push_back(Section{"", {}, false});
    Line line;
    size_t eq = raw.find('=');
    // A line starting with ';' is stored whole as a comment, even when it contains '='.
    if (raw.front() == ';') {
      line.comment = true;
      line.key = std::string(raw);
    } else if (eq == std::string_view::npos) {
      line.key = std::string(raw);
    } else {
      line.key = std::string(TrimBlanks(raw.substr(0, eq)));
      line.value = std::string(TrimBlanks(raw.substr(eq + 1)));
      line.hasValue = true;
    }
    sections_.back().lines.push_back(std::move(line));
  }
}

IniModel::Section* IniModel::FindSection(std::string_view name) {
  for (auto& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

// Shares the search with the non-const overload; the cast only lets it reuse that code.
const IniModel::Section* IniModel::FindSection(std::string_view name) const {
  return const_cast<IniModel*>(this)->FindSection(name);
}

std::optional<std::string_view> IniModel::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(TrimBlanks(section));
  if (!s) return std::nullopt;
  key = TrimBlanks(key);
  for (const auto& line : s->lines)
    if (line.hasValue && SameName(line.key, key)) return Unquote(line.value);
  return std::nullopt;
}

std::vector<std::string> IniModel::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(TrimBlanks(section)))
    for (const auto& line : s->lines)
      if (line.hasValue) keys.push_back(line.key);
  return keys;
}

std::vector<std::string> IniModel::SectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = FindSection(TrimBlanks(section)))
    for (const auto& line : s->lines)
      if (!line.comment) lines.push_back(line.hasValue ? line.key + "=" + line.value : line.key);
  return lines;
}

std::vector<std::string> IniModel::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& s : sections_)
    if (!s.name.empty() || !s.lines.empty()) names.push_back(s.name);
  return names;
}

IniModel::Section& IniModel::FindOrAddSection(std::string_view name) {
  name = TrimBlanks(name);
  if (Section* s = FindSection(name)) return *s;
  // A new section is appended at the end and gets a header when written.
  sections_.push_back(Section{std::string(name), {}});
  return sections_.back();
}

void IniModel::Set(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = FindOrAddSection(section);
  key = TrimBlanks(key);
  for (auto& line : s.lines) {
    // Only the first matching key is updated, and the key keeps its stored spelling.
    if (line.hasValue && SameName(line.key, key)) {
      line.value = std::string(TrimBlanks(value));
      return;
    }
  }
  // A missing key is appended after the section's last line.
  s.lines.push_back(Line{std::string(key), std::string(TrimBlanks(value)), true});
}

void IniModel::ReplaceSection(std::string_view section,
                              const std::vector<std::pair<std::string_view, std::string_view>>& entries) {
  Section& s = FindOrAddSection(section);
  s.lines.clear();
  s.lines.reserve(entries.size());
  for (const auto& [key, value] : entries)
    s.lines.push_back(Line{std::string(TrimBlanks(key)), std::string(TrimBlanks(value)), true});
}

bool IniModel::RemoveKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(TrimBlanks(section));
  if (!s) return false;
  key = TrimBlanks(key);
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
    if (it->hasValue && SameName(it->key, key)) {
      // Removes only the first matching key, so later duplicates stay.
      s->lines.erase(it);
      return true;
    }
  }
  return false;
}

bool IniModel::RemoveSection(std::string_view section) {
  section = TrimBlanks(section);
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    // Only the first section of that name is removed, so a repeated header then exposes the next
    // one.
    if (SameName(it->name, section)) {
      sections_.erase(it);
      return true;
    }
  }
  return false;
}

std::string IniModel::Text() const {
  std::string text;
  for (const auto& s : sections_) {
    // Each line is rebuilt as its key, then "=value" when it has one, so "a = b" in the input
    // comes out as "a=b".
    if (s.headed) text += "[" + s.name + "]\r\n";
    for (const auto& line : s.lines) {
      text += line.key;
      if (line.hasValue) text += "=" + line.value;
      text += "\r\n";
    }
  }
  return text;
}

}  // namespace platform
