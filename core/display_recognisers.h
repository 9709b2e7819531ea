#pragma once
// Two recognisers that the displays and the text pipeline ask at a position of
// a text: does a smiley code start here (and which face does it show), and
// does a clickable link start here (and how long is its recognised prefix).
#include <cstddef>
#include <string_view>

struct SmileyMatch {
  size_t length = 0;  // 0: no smiley here
  char glyph = 0;     // the glyph letter: 'J'..'Y'
};

// The first of the 16 smiley codes that `text` begins with, compared without
// regard to case (so ":))" is found before ":)"). `ownFont`: the program's
// smiley font is installed (its own glyph letters), else Wingdings J, K, L.
SmileyMatch SmileyAt(std::string_view text, bool ownFont);
// The smiley picture index of a glyph letter (letter - 'J', 0..15), or -1.
int SmileyIndex(char glyph);
// The code text of each smiley, in table order (the smiley menu).
inline constexpr int kSmileyCount = 16;
std::string_view SmileyCode(int entry);

// The length of the link prefix that `text` begins with, or 0: event tags and
// chat commands compared with case, addresses without.
size_t LinkPrefixAt(std::string_view text);

// A link found in a display's text.
struct LinkRange {
  size_t start = 0;
  size_t end = 0;  // one past the last character
};
inline constexpr size_t kLinkWalkLimit = 256;
// The link under the character at `position` of `text`, if any: the walk goes
// left from there (at most 256 characters) to a link prefix, failing on white
// space, a double quote or the start of the text; "http://" directly before
// "www." belongs to the link; the link runs right to the first white space,
// double quote or the end. Returns false when there is no link there.
bool LinkAt(std::string_view text, size_t position, LinkRange* link);
