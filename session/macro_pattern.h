#pragma once
// Replacing one pattern throughout a line being expanded: the step that the
// tag replacement and the macro expander repeat for every tag, replacement
// and variable.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What one pattern's replacement did.
enum class PatternStep { None, Replaced, Overflow, Cancelled };

// How a pattern is matched.
struct PatternMatch {
  bool ignoreCase = false;  // compare without regard to case (umlauts folded)
  bool wholeWord = false;   // only where no letter or digit touches either end
};

// An ESC lies between the last "m" before `at` and `at`: the position is
// inside an escape sequence.
bool InsideEscape(std::string_view text, size_t at);

// Neither the character before `at` (looking back over escapes ESC "[" ... "m"
// of at most 9 bytes that end right there) nor the one at `at + length` is a
// letter or a digit.
bool AtWordBoundaries(std::string_view text, size_t at, size_t length);

// Replaces every match of `pattern` in `text`, from the start, by the text
// `value` gives for that match (asked once a match; nothing means the user
// cancelled). The search goes on behind each inserted text, so inserted text
// is not searched again; a match inside an escape sequence is skipped. Stops
// with Overflow, before replacing, when the text would reach `limit` bytes,
// and with Cancelled when `value` gives nothing; replacements made before
// stay. An empty pattern matches nothing.
using PatternValue = std::function<std::optional<std::string>()>;
PatternStep ReplacePattern(std::string& text, std::string_view pattern, const PatternValue& value,
                           PatternMatch how, size_t limit);
// The same with a fixed value.
PatternStep ReplacePattern(std::string& text, std::string_view pattern, std::string_view value, PatternMatch how,
                           size_t limit);
