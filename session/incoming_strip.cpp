// Removal of others' markup: tags, font escapes, big-text escapes and escapes
// of every kind.
#include <cstring>
#include <string_view>

#include "session/incoming_markup.h"
#include "session/markup_escapes.h"
#include "session/markup_strip.h"

namespace {

struct StripPattern {
  std::string_view head;
  std::string_view tail;  // empty: the head alone is the tag
  unsigned set;
};

constexpr StripPattern kStripPatterns[] = {
    {"<alt", ">", kMarkupAlt},       {"</alt>", "", kMarkupAlt},      {"<fade ", ">", kMarkupFade},
    {"</fade>", "", kMarkupFade},    {"<font ", ">", kMarkupFonts},   {"</font>", "", kMarkupFonts},
    {"<orange>", "", kMarkupColours}, {"<yellow>", "", kMarkupColours}, {"<purple>", "", kMarkupColours},
    {"<black>", "", kMarkupColours}, {"<green>", "", kMarkupColours}, {"<white>", "", kMarkupColours},
    {"<blue>", "", kMarkupColours},  {"<pink>", "", kMarkupColours},  {"<cyan>", "", kMarkupColours},
    {"<gray>", "", kMarkupColours},  {"<grey>", "", kMarkupColours},  {"<red>", "", kMarkupColours},
    {"</b>", "", kMarkupColours},    {"</i>", "", kMarkupColours},    {"</u>", "", kMarkupColours},
    {"<b>", "", kMarkupColours},     {"<i>", "", kMarkupColours},     {"<u>", "", kMarkupColours},
};
// A removal can join the pieces of a new tag that starts at most this many
// bytes before it (the longest head less one).
constexpr size_t kTagBackup = 7;

// The length of the chosen tag that starts at `at`, or 0.
size_t TagLengthAt(std::string_view text, size_t at, unsigned which) {
  for (const StripPattern& pattern : kStripPatterns) {
    if (!(pattern.set & which) || !HasNoCaseAt(text, at, pattern.head)) continue;
    size_t end = at + pattern.head.size();
    if (pattern.tail.empty()) return end - at;
    size_t tail = text.find(pattern.tail, end);
    if (tail != std::string_view::npos) return tail + pattern.tail.size() - at;
  }
  return 0;
}

// The length of a font escape at `at`: ESC "[xfm", or ESC "[f", any text, ";",
// any text, "m". 0 when none starts there.
size_t FontEscapeLengthAt(std::string_view text, size_t at) {
  std::string_view rest = text.substr(at);
  if (rest.starts_with(kEscFontOff)) return kEscFontOff.size();
  if (!rest.starts_with(kEscFont)) return 0;
  size_t semicolon = rest.find(';', kEscFont.size());
  if (semicolon == std::string_view::npos) return 0;
  size_t m = rest.find('m', semicolon + 1);
  return m == std::string_view::npos ? 0 : m + 1;
}

// Walks the text once, removing every stretch `lengthAt` finds; after a
// removal the walk steps back `backup` bytes, so that a stretch joined by the
// removal is found as well. Each removal shortens the text, so the walk ends.
template <typename LengthAt>
void RemoveWhereFound(MarkupBuffer& text, size_t backup, size_t* anchor, LengthAt lengthAt) {
  size_t at = 0;
  while (at < text.size()) {
    size_t length = lengthAt(text.view(), at);
    if (length == 0) {
      ++at;
      continue;
    }
    text.Erase(at, length);
    if (anchor && *anchor > at) *anchor = *anchor >= at + length ? *anchor - length : at;
    at = at > backup ? at - backup : 0;
  }
}

}  // namespace

void StripMarkupIn(MarkupBuffer& text, unsigned which, size_t* anchor) {
  RemoveWhereFound(text, kTagBackup, anchor, [which](std::string_view view, size_t at) -> size_t {
    if (view[at] == '<') return TagLengthAt(view, at, which);
    if (view[at] == kEsc && (which & kMarkupFonts)) return FontEscapeLengthAt(view, at);
    return 0;
  });
}

void StripMarkup(char* text, unsigned which) {
  MarkupBuffer buffer(text, std::strlen(text) + 1);
  StripMarkupIn(buffer, which);
}

void StripBig(char* text) {
  MarkupBuffer buffer(text, std::strlen(text) + 1);
  RemoveWhereFound(buffer, kEscBigOff.size() - 1, nullptr, [](std::string_view view, size_t at) -> size_t {
    std::string_view rest = view.substr(at);
    if (rest.starts_with(kEscBig)) return kEscBig.size();
    if (rest.starts_with(kEscBigOff)) return kEscBigOff.size();
    return 0;
  });
}

int StripEscapes(char* text, bool remove) {
  int count = 0;
  bool closingLeft = true;  // false once no "m" is left to close an escape
  size_t write = 0;
  for (size_t read = 0; text[read];) {
    // An escape starts here, or (once one was removed) an ESC written just
    // before and the "[" that now follows it start one.
    const bool joined = remove && text[read] == '[' && write > 0 && text[write - 1] == kEsc;
    if (closingLeft && (joined || (text[read] == kEsc && text[read + 1] == '['))) {
      const char* m = std::strchr(text + read + (joined ? 1 : 2), 'm');
      if (m) {
        size_t end = size_t(m - text) + 1;
        ++count;
        if (remove) {
          if (joined) --write;
        } else {
          std::memmove(text + write, text + read, end - read);
          write += end - read;
        }
        read = end;
        continue;
      }
      closingLeft = false;
    }
    text[write++] = text[read++];
  }
  text[write] = 0;
  return count;
}
