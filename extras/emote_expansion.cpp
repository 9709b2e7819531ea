/*
 * Expands an emote: finds its line by name, takes the self text without a target or the person
 * text with one, then replaces gender groups, word-list groups and macros, and puts the target in
 * for each "%N" last, so no stage sees the target's text. Every stage after the lookup can fail on
 * size, which gives EmoteResult::Failed with no text; an unknown emote or a line without '|' gives
 * the default result.
 */
#include "extras/emote_expansion.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kGenderGroup = "%S[";
constexpr std::string_view kWordGroup = "%[";
constexpr std::string_view kTargetCode = "%N";

// The `index`-th '/'-separated alternative of `text`; the last one when it
// has fewer.
std::string_view Alternative(std::string_view text, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // With no further '/', find gives npos and npos - start still makes substr take the rest:
  // "he/she/it" with index 5 gives "it".
  return text.substr(start, text.find('/', start) - start);
}

void ReplaceGenderGroups(std::string& text, int gender) {
  size_t pos = 0;
  while ((pos = text.find(kGenderGroup, pos)) != std::string::npos) {
    size_t open = pos + kGenderGroup.size();
    size_t close = text.find(']', open);
    // An unclosed group ends the replacement, leaving it and the rest as written.
    if (close == std::string::npos) return;
    std::string chosen(GenderAlternative(std::string_view(text).substr(open, close - open), gender));
    text.replace(pos, close + 1 - pos, chosen);
    // The scan resumes after the chosen text, so a "%S[" inside an alternative is not expanded
    // again.
    pos += chosen.size();
  }
}

// `text` with every `group` replaced by `word`, or nothing when it would grow
// beyond kEmoteLineLimit.
std::optional<std::string> ReplaceEvery(const std::string& text, std::string_view group, std::string_view word) {
  size_t count = 0;
  for (size_t at = text.find(group); at != std::string::npos; at = text.find(group, at + group.size())) ++count;
  // Each occurrence adds word.size() - group.size() bytes; a word no longer than the group cannot
  // grow the text and is never refused.
  if (word.size() > group.size() && text.size() + (word.size() - group.size()) * count > kEmoteLineLimit) {
    return std::nullopt;
  }
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(group); at != std::string::npos; at = text.find(group, from)) {
    out.append(text, from, at - from).append(word);
    from = at + group.size();
  }
  out.append(text, from);
  return out;
}

bool ReplaceWordGroups(std::string& text, const EmoteExpansion& with) {
  int expanded = 0;
  size_t pos = 0;
  while ((pos = text.find(kWordGroup, pos)) != std::string::npos) {
    size_t open = pos + kWordGroup.size();
    size_t close = text.find(']', open);
    if (close == std::string::npos) return true;
    // The limit counts groups handled, not occurrences, and bounds lists whose words keep bringing
    // groups back.
    if (++expanded > kWordListExpansionLimit) return false;
    const std::string group = text.substr(pos, close + 1 - pos);
    const std::string_view listName = std::string_view(group).substr(kWordGroup.size(), close - open);
    const StringEntry* list = with.tables.wordLists.At(with.tables.wordLists.Find(listName));
    if (list) {
      // The alternatives are the '/'-separated parts: "red/green/blue" gives count 3.
      const size_t count = static_cast<size_t>(std::count(list->value.begin(), list->value.end(), '/')) + 1;
      // The word is drawn once and put in for every occurrence of this same group in the line.
      auto replaced = ReplaceEvery(text, group, Alternative(list->value, with.random.Next() % count));
      if (!replaced) return false;
      text = std::move(*replaced);
    } else {
      // A group naming no list is replaced, at this occurrence only, by the part of its own name
      // before the first '/'.
      text.replace(pos, group.size(), std::string(Alternative(listName, 0)));
    }
    // The chosen word may bring groups of its own: the scan goes on from here.
  }
  return true;
}

// `text` with each "%N" replaced by `target`, or nothing when it reaches
// kEmoteResultLimit.
std::optional<std::string> PutTarget(std::string_view text, std::string_view target) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(kTargetCode); at != std::string_view::npos; at = text.find(kTargetCode, from)) {
    out.append(text.substr(from, at - from)).append(target);
    from = at + kTargetCode.size();
    // Checked after each piece, so a long target repeated many times stops early instead of
    // building the whole string.
    if (out.size() >= kEmoteResultLimit) return std::nullopt;
  }
  out.append(text.substr(from));
  if (out.size() >= kEmoteResultLimit) return std::nullopt;
  return out;
}

}  // namespace

std::string_view GenderAlternative(std::string_view group, int gender) {
  // Neuter ignores the group; female takes the second alternative and any other gender the first.
  if (gender == kGenderNeuter) return "its";
  return Alternative(group, gender == kGenderFemale ? 1 : 0);
}

ExpandedEmote ExpandEmote(std::string_view name, std::string_view target, const EmoteExpansion& with) {
  // Entries are keyed by the whole line (the key holds NAME]SELF|PERSON), so the name is looked up
  // as the prefix "NAME]".
  const StringEntry* emote = with.tables.emotes.At(with.tables.emotes.FindPrefix(std::string(name) + "]"));
  if (!emote) return {};
  const std::string_view line = emote->key;
  const size_t bracket = line.find(']');
  const size_t bar = line.find('|', bracket + 1);
  if (bar == std::string_view::npos) return {};
  std::string text(target.empty() ? line.substr(bracket + 1, bar - bracket - 1) : line.substr(bar + 1));

  ReplaceGenderGroups(text, with.gender);
  // Macros get kEmoteLineLimit as their capacity, the same bound the word groups are held to.
  if (!ReplaceWordGroups(text, with) || !with.macros(text, kEmoteLineLimit)) return {EmoteResult::Failed, {}};
  // Without a target each "%N" becomes kNoTarget.
  auto result = PutTarget(text, target.empty() ? kNoTarget : target);
  if (!result) return {EmoteResult::Failed, {}};
  return {EmoteResult::Done, std::move(*result)};
}
