/*
 * Turns a typed line into the text that is sent for it. Anonymous mode only strips characters.
 * Otherwise the line is built in stages: thought escapes, attribute and colour escapes, the input,
 * macros and the rainbow, and then, for lines that are sent, the font tag, the preface and the
 * tattoo. Any stage that would reach kOutgoingLineCapacity ends the whole call with nullopt
 * instead of cutting the text.
 */
#include "session/outgoing_line.h"

#include "core/chars.h"
#include "core/strings.h"
#include "session/colour_selector.h"
#include "session/markup_buffer.h"
#include "session/markup_escapes.h"

namespace {

constexpr size_t kThoughtReserve = 14;       // the client block after a thought
constexpr size_t kThoughtReserveClosed = 10; // once the pop escape is in
constexpr size_t kFontCloseRoom = 7;         // "</font>"
constexpr size_t kMaxPrefaceName = 32;

// Keeps each byte that is a letter, a digit or one of kAnonymousPunctuation and drops every other
// byte, escapes included. The unsigned cast passes bytes above 127 as values from 128 to 255.
std::string KeepAnonymous(std::string_view input) {
  std::string out;
  for (char c : input) {
    auto byte = static_cast<unsigned char>(c);
    if (IsLetterOrDigit(byte) || kAnonymousPunctuation.find(c) != std::string_view::npos) out.push_back(c);
  }
  return out;
}

// The font tag wrapped around the line, inside a fade or alt pair that spans
// the whole line.
std::string WithFontTag(const std::string& line, std::string_view fontTag) {
  static constexpr struct {
    std::string_view open, close;
  } kPairs[] = {{"<fade ", "</fade>"}, {"<alt ", "</alt>"}};
  for (const auto& pair : kPairs) {
    // A pair counts only when the line both starts with its opening tag (any case) and ends with
    // its closing tag; tagEnd is the first '>'. Example: "<fade a>hi</fade>" with "<font x>": size
    // 17, tagEnd 7, middle 17-7-7-1 = 2 bytes, giving "<fade a><font x>hi</font></fade>".
    if (!HasNoCaseAt(line, 0, pair.open) || !EndsWithNoCase(line, pair.close)) continue;
    size_t tagEnd = line.find('>');
    std::string out = line.substr(0, tagEnd + 1);
    out.append(fontTag)
        .append(line, tagEnd + 1, line.size() - pair.close.size() - tagEnd - 1)
        .append("</font>")
        .append(line, line.size() - pair.close.size());
    return out;
  }
  std::string out(fontTag);
  out.append(line).append("</font>");
  return out;
}

}  // namespace

std::optional<std::string> ComposeOutgoingLine(std::string_view input, LineKind kind, unsigned flags,
                                               const ComposeContext& context) {
  if (context.anonymous) return KeepAnonymous(input);

  // With the rainbow on, the colour escape is left out so that the blender supplies the colours.
  const bool rainbow = context.rainbow && !context.awayMode && context.blender;
  const bool styled = StylesApply(context.style, kind);
  const bool tattoo = kind == LineKind::Speak && !context.tattoo.empty();

  std::string line;
  size_t reserve = 0;
  if (kind == LineKind::Think) {
    line = kEscPush;
    reserve = kThoughtReserve;
  } else if (tattoo) {
    line = " ";
  }
  if (styled) {
    if (context.bold) line += kEscBold;
    if (context.italic) line += kEscItalic;
    if (context.underline) line += kEscUnderline;
    if (!rainbow) {
      line += context.customColour ? CustomColourEscape(context.customColourValue)
                                   : StandardColourEscape(context.colourIndex);
    }
  }
  // The test uses >= because the capacity counts the terminator. With a 2-byte prefix and no
  // reserve, the input may be at most 509 bytes.
  if (line.size() + input.size() + reserve >= kOutgoingLineCapacity) return std::nullopt;
  line += input;
  if (kind == LineKind::Think) {
    line += kEscPop;
    reserve = kThoughtReserveClosed;
  }

  // The expander and the blender get this reduced limit, so their growth still leaves the
  // thought's reserve free.
  const size_t capacity = kOutgoingLineCapacity - reserve;
  if ((flags & kComposeExpandMacros) && !context.expandMacros(line, capacity)) return std::nullopt;
  if (rainbow && styled) {
    // A server-side tag is allowed only outside 'way' mode, only for lines that are really sent,
    // and only for text lines, or for emotes when kStyleEmotes is set.
    const bool serverTag = !context.awayMode && !(flags & kComposeTransformOnly) &&
                           (kind == LineKind::Speak || (kind == LineKind::Emote && (context.style & kStyleEmotes)));
    if (!context.blender->Blend(line, capacity, serverTag)) return std::nullopt;
  }
  if (flags & kComposeTransformOnly) return line;

  if (kind == LineKind::Speak && (!context.fontTag.empty() || tattoo)) {
    if (context.fontTag.size() + line.size() + kFontCloseRoom >= kOutgoingLineCapacity) return std::nullopt;
    line = WithFontTag(line, context.fontTag);
  }
  if (!context.prefaceName.empty()) {
    std::string preface = "(";
    // The name is cut to kMaxPrefaceName bytes, so the preface is at most 35 bytes.
    preface.append(context.prefaceName, 0, kMaxPrefaceName).append(") ");
    if (preface.size() + line.size() >= kOutgoingLineCapacity) return std::nullopt;
    line.insert(0, preface);
  }
  // The tattoo is inserted last, so it comes before the preface.
  if (tattoo) {
    if (context.tattoo.size() + line.size() >= kOutgoingLineCapacity) return std::nullopt;
    line.insert(0, context.tattoo);
  }
  return line;
}
