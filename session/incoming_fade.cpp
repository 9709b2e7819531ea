// Others' fade and alternating-colour tags rendered as colours.
#include <cstring>
#include <string>
#include <string_view>

#include "core/chars.h"
#include "core/numbers.h"
#include "session/colour_render.h"
#include "session/incoming_markup.h"
#include "session/markup_buffer.h"
#include "session/markup_strip.h"

namespace {

// The fade tag to render: the first "<fade *>" with a "</fade>" after it, or
// else the first "<alt*>" with a "</alt>" after it.
std::optional<TextMatch> FindFadeTag(std::string_view text, BlendMode& mode) {
  // Only the first "<fade " is tried, and its "</fade>" must come after the end of that opening
  // tag; alt tags are looked at only when there is no such fade pair.
  if (auto fade = FindTag(text, 0, "<fade ", ">"); fade && FindTag(text, fade->at + fade->length, "</fade>")) {
    mode = BlendMode::Blended;
    return fade;
  }
  if (auto alt = FindTag(text, 0, "<alt", ">"); alt && FindTag(text, alt->at + alt->length, "</alt>")) {
    mode = BlendMode::Alternating;
    return alt;
  }
  return std::nullopt;
}

}  // namespace

FadeColours ParseFadeColours(std::string_view tag) {
  FadeColours result;
  // Reading first skips the tag's name, up to a blank, a '#' or a '>'.
  size_t at = 0;
  while (at < tag.size() && tag[at] != '>' && !IsBlank(static_cast<unsigned char>(tag[at])) && tag[at] != '#') ++at;
  while (result.count < result.colours.size()) {
    while (at < tag.size() && IsBlank(static_cast<unsigned char>(tag[at]))) ++at;
    // A colour needs '#' and six more bytes inside the tag; anything else ends the reading.
    if (at + 7 > tag.size() || tag[at] != '#') break;
    uint32_t rgb = 0;
    bool hex = true;
    for (size_t i = 1; i <= 6; ++i) {
      auto digit = static_cast<unsigned char>(tag[at + i]);
      hex = hex && IsHexDigit(digit);
      // A non-hex digit is still shifted in, but the check that follows drops the whole colour.
      rgb = rgb << 4 | uint32_t(HexDigitValue(digit));
    }
    // Example: "#ff8000" reads as 0xFF8000 and is stored as 0x000080FF.
    if (!hex) break;
    // rrggbb as read; colours are kept as 0x00BBGGRR.
    result.colours[result.count++] = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    // Separators such as ',' are skipped up to the next '#'; reaching '>' makes the next '#' test
    // fail.
    at += 7;
    while (at < tag.size() && tag[at] != '#' && tag[at] != '>') ++at;
  }
  return result;
}

void RenderIncomingFade(char* text, size_t capacity, int depth) {
  MarkupBuffer buffer(text, capacity);
  BlendMode mode = BlendMode::Blended;
  auto tag = FindFadeTag(buffer.view(), mode);
  if (!tag) {
    StripMarkupIn(buffer, kMarkupAlt | kMarkupFade);
    return;
  }
  // The colours are read before stripping, while the opening tag is still in the text.
  FadeColours colours = ParseFadeColours(buffer.view().substr(tag->at, tag->length));
  size_t start = tag->at;
  // start is passed as the anchor, so it follows the removals and ends where the opening tag
  // stood.
  StripMarkupIn(buffer, kMarkupAlt | kMarkupFade, &start);
  if (colours.count == 0) return;
  std::string_view tail = buffer.view().substr(start);
  // The rendering gets whatever room the buffer has from start up to its capacity.
  std::string rendered(buffer.capacity() - start, '\0');
  // A nonzero result leaves the text stripped but uncoloured.
  if (RenderColours(rendered.data(), tail, rendered.size(), std::span(colours.colours).first(colours.count), mode,
                    depth) != 0)
    return;
  buffer.Replace(start, tail.size(), rendered.c_str());
}
