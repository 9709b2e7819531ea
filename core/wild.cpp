/*
 * Implements the wildcard search and the in-place replacement. ReplaceAll calls FindWild on the
 * text behind the last replacement, then shifts the rest of the buffer to fit the replacement.
 */
#include "core/wild.h"

#include <cstring>
#include <string_view>

#include "core/strings.h"

const char* FindWild(const char* s, const char* pattern, size_t* length) {
  std::string_view text(s), wanted(pattern);
  size_t star = wanted.find('*');
  size_t start = FindNoCase(text, wanted.substr(0, star));
  size_t end = std::string_view::npos;
  if (start != std::string_view::npos) {
    if (star == std::string_view::npos) {
      end = start + wanted.size();
    } else {
      std::string_view after = wanted.substr(star + 1);
      // The part after the star is sought only behind the part before it. For "<b*>" in "x<b>",
      // start 1 and star 2 give from 3, then at 0, end 4 and length 3.
      size_t from = start + star;
      size_t at = FindNoCase(text.substr(from), after);
      if (at != std::string_view::npos) end = from + at + after.size();
    }
  }
  if (end == std::string_view::npos) return nullptr;
  if (length) *length = end - start;
  return s + start;
}

int ReplaceAll(char* buffer, size_t capacity, const char* pattern, const char* replacement) {
  const char* terminator = static_cast<const char*>(std::memchr(buffer, 0, capacity));
  if (!terminator) return 2;
  size_t textLength = size_t(terminator - buffer);
  size_t replacementLength = StrLen(replacement);
  size_t searchFrom = 0;
  int result = 0;
  for (;;) {
    size_t matchLength = 0;
    const char* match = FindWild(buffer + searchFrom, pattern, &matchLength);
    // An empty match stops the loop, so a pattern that only matches empty text returns 0.
    if (!match || matchLength == 0) return result;
    size_t newLength = textLength - matchLength + replacementLength;
    // The new length must leave one byte for the terminator.
    if (newLength >= capacity) return 2;
    size_t at = size_t(match - buffer);
    // The bytes behind the match move with the terminator, so the text stays terminated after the
    // shift.
    size_t tail = textLength - at - matchLength + 1;  // with the terminator
    MemMove(buffer + at + replacementLength, buffer + at + matchLength, tail);
    MemCopy(buffer + at, replacement, replacementLength);
    textLength = newLength;
    searchFrom = at + replacementLength;
    result = 1;
  }
}
