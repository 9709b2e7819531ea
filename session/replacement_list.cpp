/*
 * Holds the replacement list together with the rules for what may be edited, and loads and saves
 * it through the [Replacement] section. A fresh or reset list holds the tag table followed by the
 * defaults; Set appends at the end, so an edited entry moves there. Set, Load and Reset go through
 * lock_, while Entries hands out copies, so Save writes from a snapshot. Protection is decided
 * from the name alone, by case-insensitive substring match, and a write-protected token anywhere
 * in the name wins over a default's name.
 */
#include "session/replacement_list.h"

#include <algorithm>
#include <array>

#include "core/ini_escape.h"
#include "core/settings.h"
#include "core/strings.h"
#include "session/markup_escapes.h"

namespace {

constexpr const char* kSection = "Replacement";

// These are matched as substrings, so a name that merely contains one of them, such as "my<b>x",
// is write-protected.
constexpr std::array<std::string_view, 46> kWriteProtectedTokens = {
    "<black>", "<blue>",  "<cyan>",   "<gray>",   "<grey>",   "<green>",  "<pink>",  "<purple>", "<orange>",
    "<red>",   "<yellow>", "</x>",    "</X>",     "<big>",    "</big>",   "<sup>",   "</sup>",   "<url>",
    "</url>",  "<b>",     "</b>",     "<i>",      "</i>",     "<u>",      "</u>",    "%ROOM%",   "%NAME%",
    "%USER%",  "%DATE%",  "%TIME%",   "%time%",   "%BEAT%",   "%PUSH%",   "%POP%",   "%ASK%",    "%RCNT%",
    "%ICNT%",  "%HOST%",  "%HTTP%",   "%WHOM%",   "%BUDS%",   "%LIST%",   "%LUSR%",  "%LCNT%",   "%VER%",
    "%WEBCAM%"};

// ProtectionOf uses this with the defaults, so a name like "x<hello>" that contains a default's
// name is change-only.
bool ContainsAny(std::string_view name, std::span<const Replacement> entries) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const Replacement& e) { return FindNoCase(name, e.name) != std::string_view::npos; });
}

std::string Cut(std::string_view text, size_t limit) { return std::string(text.substr(0, limit)); }

// An exact, case-sensitive match against the tag table; Save uses it to leave out the tags that
// every load and reset builds in.
bool IsTag(std::string_view name) {
  for (const TagEscape& tag : OutgoingTagTable())
    if (tag.tag == name) return true;
  return false;
}

}  // namespace

const std::vector<Replacement>& DefaultReplacements() {
  // A function-local static, built once on first use; its order is the order in which Load and
  // Builtin append the defaults.
  static const std::vector<Replacement> kDefaults = {
      {"<me>", "%NAME%"},
      {"<room>", "%ROOM%"},
      {"<user>", "%USER%"},
      {"<date>", "%DATE%"},
      {"<Time>", "%TIME%"},
      {"<time>", "%time%"},
      {"<?>", "%ASK%"},
      {"<goodbye>", "<i>Goodbye</i> <user><i>, be well.</i>"},
      {"<hello>", "<i>Hello</i> <user>."},
      {"<ignored>", "<b><user></b>, consider yourself ignored."},
      {"<special1>", "<user> <?>"},
      {"<special2>", "<?> <user>"},
      {"<special3>", "<?> <user> <?> "},
      {"<special4>", "</b><i>smiles to </i><user>"},
      {"<special5>", "LOL@<user>"},
      {"<welcome>", "<i>Welcome back</i> <user> :)"},
      {"<yah>",
       "%PUSH%</i></u><red><b>Cor</b><orange>v<green>e<cyan>l<blue>l<purple>e <url>%CRVL%</url> "
       "<red><b><i>Yahoo! <cyan>Chat <green>without spam.</b>%POP%"},
  };
  return kDefaults;
}

Protection ProtectionOf(std::string_view name) {
  for (std::string_view token : kWriteProtectedTokens) {
    if (FindNoCase(name, token) != std::string_view::npos) return Protection::WriteProtected;
  }
  return ContainsAny(name, DefaultReplacements()) ? Protection::ChangeOnly : Protection::Free;
}

std::string_view ProtectionText(Protection protection) {
  switch (protection) {
    case Protection::WriteProtected:
      return "This write protected item may not be changed or deleted.";
    case Protection::ChangeOnly:
      return "This item may be changed but not deleted.";
    case Protection::Free:
      break;
  }
  return "This item may be modified or deleted";
}

ReplacementList::ReplacementList() : entries_(Builtin()) {}

std::vector<Replacement> ReplacementList::Builtin() {
  std::vector<Replacement> entries;
  for (const TagEscape& tag : OutgoingTagTable()) entries.push_back({std::string(tag.tag), std::string(tag.escape)});
  const auto& defaults = DefaultReplacements();
  entries.insert(entries.end(), defaults.begin(), defaults.end());
  return entries;
}

std::vector<Replacement> ReplacementList::Entries() const {
  std::lock_guard<std::mutex> lock(lock_);
  return entries_;
}

std::optional<std::string> ReplacementList::Find(std::string_view name) const {
  std::lock_guard<std::mutex> lock(lock_);
  for (const Replacement& entry : entries_) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

bool ReplacementList::Set(std::string_view name, std::string_view value) {
  std::string key = Cut(name, kReplacementNameLimit);
  // A leading kWholeWordMark is not counted against the value limit, so a marked value keeps up to
  // 512 bytes, the mark included.
  std::string text = Cut(value, kReplacementValueLimit + (value.starts_with(kWholeWordMark) ? 1 : 0));
  if (key.empty() || text == key) return false;
  Protection protection = ProtectionOf(key);
  if (protection == Protection::WriteProtected) return false;
  // An empty value means delete, and a default may not be deleted.
  if (text.empty() && protection == Protection::ChangeOnly) return false;
  std::lock_guard<std::mutex> lock(lock_);
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Replacement& e) { return e.name == key; });
  if (found != entries_.end()) {
    // An unchanged value reports no change; otherwise the old entry is erased and the new one
    // appended, so an edited entry moves to the end.
    if (found->value == text) return false;
    entries_.erase(found);
  } else if (text.empty() || entries_.size() >= kMaxReplacements) {
    return false;
  }
  if (!text.empty()) entries_.push_back({std::move(key), std::move(text)});
  return true;
}

bool ReplacementList::Full() const {
  std::lock_guard<std::mutex> lock(lock_);
  return entries_.size() >= kMaxReplacements;
}

std::string ReplacementsTooManyText() {
  return "*** The replacement list holds at most " + std::to_string(kMaxReplacements) +
         " entries; the saved replacements beyond them were not loaded and are dropped when the list is saved.";
}

void ReplacementList::Reset() {
  std::vector<Replacement> fresh = Builtin();
  std::lock_guard<std::mutex> lock(lock_);
  entries_ = std::move(fresh);
}

bool ReplacementList::Load(const IniFile& ini) {
  // A missing Virgin key reads as 1, so a file without the section gets the built-in list; Reset
  // takes the lock itself.
  if (ini.ReadInt(kSection, "Virgin", 1) != 0) {
    Reset();
    return true;
  }
  std::vector<Replacement> entries;
  auto present = [&](std::string_view name) {
    return std::any_of(entries.begin(), entries.end(), [&](const Replacement& e) { return e.name == name; });
  };
  for (const TagEscape& tag : OutgoingTagTable()) entries.push_back({std::string(tag.tag), std::string(tag.escape)});
  // Room is kept for the defaults the file lacks, so that every one is there;
  // a default the file holds takes its place among the pairs.
  const auto& defaults = DefaultReplacements();
  // Counts down as the file supplies defaults, so room always stays for those still to be
  // appended. Example: with all 17 defaults still unseen, a user pair is taken only while
  // entries.size() + 17 < 1000.
  size_t defaultsMissing = defaults.size();
  bool whole = true;
  for (int i = 0;; ++i) {
    std::string nameKey = "Nam" + std::to_string(i), valueKey = "Val" + std::to_string(i);
    // Pairs are read from Nam0/Val0 upward; the first missing key, empty name or empty value ends
    // the list, so any pair after such a gap is never read.
    if (!ini.HasKey(kSection, nameKey.c_str()) || !ini.HasKey(kSection, valueKey.c_str())) break;
    std::string name = ini.ReadEscaped(kSection, nameKey.c_str(), "", kReplacementNameLimit + 1);
    std::string value = ini.ReadEscaped(kSection, valueKey.c_str(), "", kReplacementValueLimit + 2);
    if (name.empty() || value.empty()) break;
    // A repeated name, including one that repeats a tag, is skipped, and the first entry of that
    // name stays.
    if (name == value || present(name)) continue;
    const bool isDefault =
        std::any_of(defaults.begin(), defaults.end(), [&](const Replacement& d) { return d.name == name; });
    if (isDefault) {
      --defaultsMissing;
    } else if (entries.size() + defaultsMissing >= kMaxReplacements) {
      whole = false;
      break;
    }
    entries.push_back({std::move(name), std::move(value)});
  }
  for (const Replacement& entry : defaults) {
    if (!present(entry.name)) entries.push_back(entry);
  }
  // The list is built unlocked and swapped in at the end, so readers never see it half loaded.
  std::lock_guard<std::mutex> lock(lock_);
  entries_ = std::move(entries);
  return whole;
}

bool ReplacementList::Save(const IniFile& ini) {
  // The section is written whole in one write: a failure leaves the previous
  // one as it was. Every entry the list holds is written but the tag table,
  // which every load builds in first.
  std::vector<platform::IniEntry> section = {{"Virgin", "0x0"}};
  int number = 0;
  for (const Replacement& entry : Entries()) {
    if (IsTag(entry.name)) continue;
    // The numbers count only the entries written, so the saved pairs run from 0 without gaps,
    // which Load needs because it stops at the first missing key.
    const std::string n = std::to_string(number++);
    section.push_back({"Nam" + n, EscapeIniValue(entry.name)});
    section.push_back({"Val" + n, EscapeIniValue(entry.value)});
  }
  return ini.WriteSection(kSection, section);
}
