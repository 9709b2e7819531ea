// Others' font tags converted to font escapes.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/chars.h"
#include "session/incoming_markup.h"
#include "session/markup_buffer.h"
#include "session/markup_escapes.h"

namespace {

constexpr size_t kFaceAttributeLimit = 40;  // " face=\"" NAME "\"" is shorter than this
constexpr size_t kSizeAttributeLimit = 11;  // " size=\"" NN "\"" is shorter than this

// Finds the attribute " NAME=\"" inside `tag` and sets `value` to its quoted
// value when the whole attribute, quotes included, is shorter than `limit`.
bool QuotedAttribute(std::string_view tag, std::string_view name, size_t limit, std::string_view& value) {
  size_t at = FindNoCaseFrom(tag, 0, name);
  if (at == std::string_view::npos) return false;
  size_t valueStart = at + name.size();
  size_t close = tag.find('"', valueStart);
  if (close == std::string_view::npos || close + 1 - at >= limit) return false;
  value = tag.substr(valueStart, close - valueStart);
  return true;
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(static_cast<unsigned char>(c)); });
}

// The face as the font escape carries it: 7-bit bytes, no "m" to end the
// escape early, no control byte and no ";" to split it.
std::string EscapeFace(std::string_view face) {
  std::string out;
  for (char c : face) {
    char masked = static_cast<char>(c & 0x7F);
    if (masked == 'm') masked = 'M';
    if (masked < 0x20 || masked == 0x7F || masked == ';') continue;
    out.push_back(masked);
  }
  return out;
}

// The font escape of a "<font ...>" tag, or nothing when it names neither a
// face nor a size that can be used.
std::optional<std::string> FontEscapeOfTag(std::string_view tag) {
  std::string_view face, size;
  const bool hasFace = QuotedAttribute(tag, " face=\"", kFaceAttributeLimit, face);
  const bool hasSize = QuotedAttribute(tag, " size=\"", kSizeAttributeLimit, size) && AllDigits(size);
  if (!hasFace && !hasSize) return std::nullopt;
  std::string escape(kEscFont);
  if (hasFace) escape += EscapeFace(face);
  escape.push_back(';');
  if (hasSize) escape.append(size);
  escape.push_back('m');
  return escape;
}

}  // namespace

void ConvertFontTags(char* text) {
  MarkupBuffer buffer(text, std::strlen(text) + 1);
  ReplaceTags(buffer, "</font>", {}, kEscFontOff);
  size_t from = 0;
  while (auto match = FindTag(buffer.view(), from, "<font ", ">")) {
    auto escape = FontEscapeOfTag(buffer.view().substr(match->at, match->length));
    // An escape is always shorter than the tag it comes from.
    if (escape && buffer.Replace(match->at, match->length, *escape)) {
      from = match->at + escape->size();
    } else {
      from = match->at + 1;
    }
  }
  ReplaceTags(buffer, "<font ", ">", "");
}
