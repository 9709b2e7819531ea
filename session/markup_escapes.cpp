/*
 * Builds the colour escapes from a digit or a packed colour, and serves the two static tag tables.
 */
#include "session/markup_escapes.h"

std::string BasicColourEscape(int digit) {
  std::string escape = "\x1B[3#m";
  // The digit replaces "#", so 4 gives ESC "[34m".
  escape[3] = static_cast<char>('0' + digit);
  return escape;
}

std::string RgbColourEscape(uint32_t colour) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escape = "\x1B[#rrggbbm";
  for (int channel = 0; channel < 3; ++channel) {
    // Channel 0 is the low byte, so 0x00336699 gives ESC "[#996633m".
    unsigned value = (colour >> (8 * channel)) & 0xFF;
    escape[3 + 2 * channel] = kHex[value >> 4];
    escape[4 + 2 * channel] = kHex[value & 0xF];
  }
  return escape;
}

std::span<const TagEscape> OutgoingTagTable() {
  // Static constexpr, so the returned span stays valid for the whole run.
  static constexpr TagEscape kTable[] = {
      {"<black>", "\x1B[30m"}, {"<blue>", "\x1B[31m"},   {"<cyan>", "\x1B[32m"},   {"<gray>", "\x1B[33m"},
      {"<grey>", "\x1B[33m"},  {"<green>", "\x1B[34m"},  {"<pink>", "\x1B[35m"},   {"<purple>", "\x1B[36m"},
      {"<orange>", "\x1B[37m"}, {"<red>", "\x1B[38m"},   {"<yellow>", "\x1B[39m"}, {"</x>", kEscColourEnd},
      {"</X>", kEscReset},      {"<b>", kEscBold},       {"</b>", kEscBoldOff},    {"<i>", kEscItalic},
      {"</i>", kEscItalicOff},  {"<u>", kEscUnderline},  {"</u>", kEscUnderlineOff}, {"<url>", kEscLink},
      {"</url>", kEscLinkOff},
  };
  return kTable;
}

std::span<const TagEscape> ExpanderFixedTags() {
  static constexpr TagEscape kTable[] = {
      {"<big>", kEscBig},         {"</big>", kEscBigOff}, {"<sup>", kEscSuperscript},
      {"</sup>", kEscSuperscriptOff}, {"%PUSH%", kEscPush}, {"%POP%", kEscPop},
  };
  return kTable;
}
