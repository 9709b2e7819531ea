/*
 * Recognises smiley codes and clickable links at a position of chat text. SmileyAt tries the fixed
 * code table in order with a case-blind prefix test, so a longer code listed earlier wins over a
 * shorter one it begins with. SmileyIndex and SmileyCode map glyph letters and table entries back
 * to picture indexes and code text. LinkAt walks left from a position until LinkPrefixAt accepts a
 * prefix there, then runs right to where the link ends.
 */
#include "core/display_recognisers.h"

#include "core/chars.h"

namespace {

struct Smiley {
  std::string_view code;
  char wingdings;
  char own;
};
// Order matters because SmileyAt returns the first match: ":))" precedes ":)" and ":((" precedes
// ":(". The own-font letters are sixteen distinct letters covering 'J'..'Y', so SmileyIndex maps
// each of them to 0..15. The other letters use only 'J', 'K' and 'L'.
const Smiley kSmileys[kSmileyCount] = {
    {":))", 'J', 'Y'}, {":((", 'L', 'X'}, {">:)", 'K', 'W'}, {":>", 'J', 'U'}, {"X-(", 'L', 'V'}, {":O", 'K', 'S'},
    {"B-)", 'J', 'T'}, {":P", 'K', 'R'},  {":\">", 'K', 'Q'}, {":X", 'K', 'P'}, {":-/", 'K', 'O'}, {":D", 'J', 'N'},
    {";)", 'J', 'M'},  {":(", 'L', 'L'},  {":|", 'K', 'K'},  {":)", 'J', 'J'},
};

bool StartsWith(std::string_view text, std::string_view prefix, bool ignoreCase) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(prefix[i]);
    if (ignoreCase ? ToUpper(a) != ToUpper(b) : a != b) return false;
  }
  return true;
}

// White space or a double quote: what ends a link.
bool EndsLink(unsigned char c) { return IsBlank(c) || c == '"'; }

}  // namespace

SmileyMatch SmileyAt(std::string_view text, bool ownFont) {
  for (const Smiley& s : kSmileys)
    if (StartsWith(text, s.code, true)) return SmileyMatch{s.code.size(), ownFont ? s.own : s.wingdings};
  return {};
}

int SmileyIndex(char glyph) { return glyph >= 'J' && glyph <= 'Y' ? glyph - 'J' : -1; }

std::string_view SmileyCode(int entry) { return entry >= 0 && entry < kSmileyCount ? kSmileys[entry].code : ""; }

size_t LinkPrefixAt(std::string_view text) {
  static const std::string_view kTags[] = {"<private> ", "<invites> ", "<voicechat> "};
  static const std::string_view kCommands[] = {"/why ", "/oops ", "/join ", "/knock ", "/noknock "};
  static const std::string_view kAddresses[] = {"www.",    "https://", "http://", "ftp://",
                                                "news://", "wais://",  "gopher://", "mailto:"};
  if (text.empty()) return 0;
  switch (ToLower(static_cast<unsigned char>(text[0]))) {
    case '<':
      for (auto p : kTags)
        if (StartsWith(text, p, false)) return p.size();
      return 0;
    case '/':
      for (auto p : kCommands)
        if (StartsWith(text, p, false)) return p.size();
      return 0;
    case 'w': case 'h': case 'f': case 'n': case 'g': case 'm':
      for (auto p : kAddresses)
        if (StartsWith(text, p, true)) return p.size();
      return 0;
    default:
      return 0;
  }
}

bool LinkAt(std::string_view text, size_t position, LinkRange* link) {
  // A position past the end, or on white space or a double quote, is never inside a link.
  if (position >= text.size() || EndsLink(static_cast<unsigned char>(text[position]))) return false;
  size_t start = position;
  for (size_t steps = 0;; ++steps) {
    size_t prefix = LinkPrefixAt(text.substr(start));
    if (prefix) {
      bool www = StartsWith(text.substr(start), "www.", true);
      if (www && start >= 7 && StartsWith(text.substr(start - 7), "http://", true)) start -= 7;
      break;
    }
    // The walk stops at the start of the text or after kLinkWalkLimit steps. Each step left also
    // fails on a byte that ends links, so a link can never span white space.
    if (start == 0 || steps >= kLinkWalkLimit) return false;
    --start;
    if (EndsLink(static_cast<unsigned char>(text[start]))) return false;
  }
  size_t end = start;
  while (end < text.size() && !EndsLink(static_cast<unsigned char>(text[end]))) ++end;
  if (end <= position) return false;
  link->start = start;
  link->end = end;
  return true;
}
