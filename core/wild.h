#pragma once
// Case-insensitive search with one wildcard, and search-and-replace in a
// fixed-capacity buffer.
#include <cstddef>

// Finds `pattern` in `s` comparing through the folding table (ToUpper, umlauts
// included). Without a '*' it is a plain case-insensitive search. With one,
// the match runs from the first occurrence of the part before the star to the
// end of the first occurrence, after it, of the part after the star (so it is
// the shortest such stretch: "<b*>" takes "<b>" out of "<b><i>"). A '*' beyond
// the first is an ordinary character. Returns the start of the match and sets
// `*length` (when not null) to its length, or returns null. An empty pattern,
// and "*" alone, match nothing-long at the start of `s`.
const char* FindWild(const char* s, const char* pattern, size_t* length);
inline char* FindWild(char* s, const char* pattern, size_t* length) {
  return const_cast<char*>(FindWild(static_cast<const char*>(s), pattern, length));
}

// Replaces every FindWild match of `pattern` in the zero-terminated `buffer`
// (which holds `capacity` bytes) by `replacement`, from left to right; after
// each replacement the search resumes behind the inserted text, so a
// replacement is never searched again. Returns
//   0  nothing matched (also for a pattern that can only match empty text),
//   1  every match was replaced,
//   2  it stopped because the text with its terminator would no longer fit in
//      `capacity`; the replacements made so far stay. Also returned, with the
//      buffer untouched, when no terminator lies within `capacity`.
int ReplaceAll(char* buffer, size_t capacity, const char* pattern, const char* replacement);
