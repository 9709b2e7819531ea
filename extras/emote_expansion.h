#pragma once
// An emote made into a line of text: the self or person text of the emote
// line, its gender groups "%S[his/her]", its word-list groups "%[LIST]", the
// macros and the target's name "%N".
#include <cstddef>
#include <string>
#include <string_view>

#include "extras/emote_file.h"
#include "extras/mt19937.h"
#include "session/outgoing_line.h"

// [Emote] Gender.
enum EmoteGender : int { kGenderFemale = 0, kGenderMale = 1, kGenderNeuter = 2, kGenderUnset = 3 };

// An expanded emote must stay below this many characters.
inline constexpr size_t kEmoteResultLimit = 512;
// The most word-list groups one line expands, counting those that the chosen
// words bring with them: a list whose words name the list itself ends here.
inline constexpr int kWordListExpansionLimit = 1092;
// The target's name when there is none.
inline constexpr std::string_view kNoTarget = "everyone";

enum class EmoteResult {
  Done,         // `text` is the line to send
  Failed,       // too long, or the macros failed
  NoSuchEmote,  // no usable emote of that name
};
struct ExpandedEmote {
  EmoteResult result = EmoteResult::NoSuchEmote;
  std::string text;
};

struct EmoteExpansion {
  const EmoteTables& tables;
  int gender;                   // an EmoteGender
  Mt19937& random;              // picks the words of the word lists
  const MacroExpander& macros;  // the program's macro expander
};

// Expands the first emote whose line begins with `name` and ']' (ignoring
// case): with a `target` its person text (behind the first '|' after the
// ']'), else its self text; a line without that '|' is never used.
// 1. Each gender group becomes "its" for the neuter gender, its second
//    '/'-separated alternative for the female gender and its first otherwise
//    (the last one when there are fewer); an unclosed group ends this step.
// 2. Each word-list group becomes one alternative of the list of that name
//    (ignoring case) drawn at random, the same for every occurrence of the
//    same group in the line; a group naming no list becomes the first
//    alternative of its own text ("%[a/b]" gives "a"). Groups that a chosen
//    word brings are expanded too, at most kWordListExpansionLimit groups in
//    all; the line must stay within kEmoteLineLimit characters. An unclosed
//    group ends this step.
// 3. The macros are expanded within kEmoteLineLimit characters.
// 4. Each "%N" becomes the target, or "everyone" without one.
// The result must be shorter than kEmoteResultLimit.
ExpandedEmote ExpandEmote(std::string_view name, std::string_view target, const EmoteExpansion& with);

// The alternative a gender group's text gives for `gender`.
std::string_view GenderAlternative(std::string_view group, int gender);
