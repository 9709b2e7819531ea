/*
 * Maps the selector's indexes to the escape codes the user's own text is sent with, and builds the
 * custom colour's escape with the same RGB builder the colour renderer uses.
 */
#include "session/colour_selector.h"

#include "session/markup_escapes.h"

std::string_view StandardColourCode(int index) {
  static constexpr std::string_view kCodes[kStandardColourCount] = {
      "",   "30",      "#a00000", "38",      "37", "39", "#00c000", "34",
      "32", "#00b0ff", "#0000ff", "31",      "36", "#D000D0", "35", "33",
  };
  // Every index outside 0..15 falls to the empty view, so StandardColourEscape returns empty for
  // it, as for index 0.
  return index >= 0 && index < kStandardColourCount ? kCodes[index] : std::string_view();
}

std::string StandardColourEscape(int index) {
  std::string_view code = StandardColourCode(index);
  if (code.empty()) return {};
  std::string escape(kEscStart);
  escape.append(code).push_back('m');
  return escape;
}

std::string CustomColourEscape(uint32_t colour) { return RgbColourEscape(colour); }
