/*
 * Replaces one pattern throughout a line, skipping matches that lie inside ESC "[" ... "m" escapes
 * and, when asked, matches not at word boundaries. Find chooses exact or case-folded search.
 * ReplacePattern asks the value function once for each accepted match, and stops on a cancel or
 * before the text would reach the limit.
 */
#include "session/macro_pattern.h"

#include "core/chars.h"
#include "core/strings.h"
#include "session/markup_escapes.h"

namespace {

constexpr size_t kLongestSkippedEscape = 9;

size_t Find(std::string_view text, std::string_view pattern, size_t from, bool ignoreCase) {
  if (!ignoreCase) return text.find(pattern, from);
  // The case-folded search runs on the rest of the text, so the offset `from` is added back.
  size_t at = FindNoCase(text.substr(from), pattern);
  return at == std::string_view::npos ? at : from + at;
}

// The start of the escape that ends right before `at`, or `at` when none does.
size_t BeforeEscape(std::string_view text, size_t at) {
  if (at == 0 || text[at - 1] != 'm') return at;
  // Looks back at most 9 bytes, stopping at an earlier "m". For "x" ESC "[1mword" with `at` at
  // "w", the ESC at index 1 followed by "[" is found, and 1 is returned.
  for (size_t start = at - 1; start > 0 && at - start < kLongestSkippedEscape;) {
    --start;
    if (text[start] == 'm') break;
    if (text[start] == kEsc) return start + 1 < at && text[start + 1] == '[' ? start : at;
  }
  return at;
}

}  // namespace

bool InsideEscape(std::string_view text, size_t at) {
  while (at > 0) {
    char c = text[--at];
    if (c == 'm') return false;
    if (c == kEsc) return true;
  }
  return false;
}

bool AtWordBoundaries(std::string_view text, size_t at, size_t length) {
  size_t before = at;
  // Repeats so that several escapes right before the match are all skipped before the touching
  // character is tested.
  for (size_t skipped = BeforeEscape(text, before); skipped != before; skipped = BeforeEscape(text, before)) {
    before = skipped;
  }
  if (before > 0 && IsLetterOrDigit(static_cast<unsigned char>(text[before - 1]))) return false;
  size_t after = at + length;
  return after >= text.size() || !IsLetterOrDigit(static_cast<unsigned char>(text[after]));
}

PatternStep ReplacePattern(std::string& text, std::string_view pattern, const PatternValue& value,
                           PatternMatch how, size_t limit) {
  if (pattern.empty()) return PatternStep::None;
  PatternStep result = PatternStep::None;
  for (size_t at = Find(text, pattern, 0, how.ignoreCase); at != std::string::npos;
       at = Find(text, pattern, at, how.ignoreCase)) {
    if (InsideEscape(text, at) || (how.wholeWord && !AtWordBoundaries(text, at, pattern.size()))) {
      // A rejected match moves the search on by one byte.
      ++at;
      continue;
    }
    std::optional<std::string> with = value();
    if (!with) return PatternStep::Cancelled;
    // Checked before any change, so an Overflow leaves this match unreplaced.
    if (text.size() - pattern.size() + with->size() >= limit) return PatternStep::Overflow;
    text.replace(at, pattern.size(), *with);
    // The search resumes behind the inserted text, so a value containing its own pattern cannot
    // loop within one call.
    at += with->size();
    result = PatternStep::Replaced;
  }
  return result;
}

PatternStep ReplacePattern(std::string& text, std::string_view pattern, std::string_view value, PatternMatch how,
                           size_t limit) {
  return ReplacePattern(text, pattern, [&]() -> std::optional<std::string> { return std::string(value); }, how,
                        limit);
}
