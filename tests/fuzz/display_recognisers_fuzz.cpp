// The smiley and link recognisers of the displays over any text. A smiley
// found is the first table code that the text begins with (compared without
// case) and shows a glyph of the face set asked for; a link prefix is a whole
// prefix on its own; a link found holds the position, lies inside the text,
// contains no character that ends a link, runs to one (or to the end) and
// begins at a link prefix ("http://" before "www." included).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/chars.h"
#include "core/display_recognisers.h"

namespace {

bool EndsLink(unsigned char c) { return IsBlank(c) || c == '"'; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (ToUpper(static_cast<unsigned char>(text[i])) != ToUpper(static_cast<unsigned char>(prefix[i]))) return false;
  return true;
}

void CheckSmiley(std::string_view text, bool ownFont) {
  SmileyMatch match = SmileyAt(text, ownFont);
  int first = -1;
  for (int i = 0; i < kSmileyCount && first < 0; ++i)
    if (StartsWithNoCase(text, SmileyCode(i))) first = i;
  if (first < 0) {
    if (match.length != 0 || match.glyph != 0) std::abort();
    return;
  }
  if (match.length != SmileyCode(first).size()) std::abort();
  int index = SmileyIndex(match.glyph);
  if (index < 0 || index >= kSmileyCount) std::abort();
  // Without the program's font only Wingdings' three faces exist.
  if (!ownFont && (match.glyph < 'J' || match.glyph > 'L')) std::abort();
}

void CheckLink(std::string_view text, size_t position) {
  LinkRange link;
  if (!LinkAt(text, position, &link)) return;
  if (!(link.start <= position && position < link.end && link.end <= text.size())) std::abort();
  for (size_t i = link.start; i < link.end; ++i)
    if (EndsLink(static_cast<unsigned char>(text[i]))) std::abort();
  if (link.end < text.size() && !EndsLink(static_cast<unsigned char>(text[link.end]))) std::abort();
  if (LinkPrefixAt(text.substr(link.start)) == 0) std::abort();
  // The walk to the left is bounded: the position lies at most the walk's
  // limit (plus the "http://" taken in front of "www.") right of the start.
  if (position - link.start > kLinkWalkLimit + 7) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at <= text.size(); ++at) {
    std::string_view rest = text.substr(at);
    CheckSmiley(rest, true);
    CheckSmiley(rest, false);
    size_t prefix = LinkPrefixAt(rest);
    if (prefix > rest.size()) std::abort();
    if (prefix && LinkPrefixAt(rest.substr(0, prefix)) != prefix) std::abort();
  }
  // Every position of a short text; a sample of a long one.
  size_t step = text.size() > 512 ? text.size() / 256 : 1;
  for (size_t at = 0; at < text.size(); at += step) CheckLink(text, at);
  CheckLink(text, text.size());
  return 0;
}
