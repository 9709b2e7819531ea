/*
 * Turns an input line that starts with ':' into one EmoteLineRequest, whose text, name and target
 * are views into that line, so the line must outlive the request. ReadEmoteLine tries the forms in
 * order: a smiley start, ':' and a space, only blanks, then the name and target.
 */
#include "extras/emote_line.h"

#include "core/chars.h"
#include "core/display_recognisers.h"

namespace {

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  return text;
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool StartsWithSmiley(std::string_view line) {
  const size_t length = SmileyAt(line, false).length;
  if (length == 0) return false;
  std::string_view rest = line.substr(length);
  // A smiley counts only when it stands alone or is followed by another smiley; a smiley directly
  // followed by other text falls through to the emote forms.
  return rest.empty() || IsBlank(static_cast<unsigned char>(rest.front())) || SmileyAt(rest, false).length > 0;
}

EmoteLineRequest Request(EmoteLineRequest::Kind kind, std::string_view text = {}) {
  EmoteLineRequest request;
  request.kind = kind;
  request.text = text;
  return request;
}

}  // namespace

EmoteLineRequest ReadEmoteLine(std::string_view line) {
  using Kind = EmoteLineRequest::Kind;
  if (line.empty()) return Request(Kind::Nothing);
  if (StartsWithSmiley(line)) return Request(Kind::ChatText);
  // This drops the ':' that the caller guarantees is there.
  std::string_view afterColon = line.substr(1);
  if (!afterColon.empty() && afterColon.front() == ' ') {
    std::string_view text = SkipBlanks(afterColon);
    return Request(text.empty() ? Kind::Nothing : Kind::SendAsTyped, text);
  }
  if (TrimEnd(afterColon).empty()) return Request(Kind::Nothing);
  size_t wordEnd = 0;
  while (wordEnd < afterColon.size() && !IsBlank(static_cast<unsigned char>(afterColon[wordEnd]))) ++wordEnd;
  // For example, ":hug  bob " gives name "hug", target "bob" and text "hug  bob ". A leading blank
  // other than a space leaves the name empty.
  EmoteLineRequest request = Request(Kind::ByName, afterColon);
  request.name = afterColon.substr(0, wordEnd);
  request.target = TrimEnd(SkipBlanks(afterColon.substr(wordEnd)));
  return request;
}
