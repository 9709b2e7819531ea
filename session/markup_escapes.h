#pragma once
// The attribute escapes that chat text carries in-band (ESC "[" code "m"),
// the ten basic colours, and the tags that a user types for them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr char kEsc = '\x1B';
inline constexpr std::string_view kEscStart = "\x1B[";

inline constexpr std::string_view kEscReset = "\x1B[0m";      // all attributes off
inline constexpr std::string_view kEscColourEnd = "\x1B[m";   // back to the default colour
inline constexpr std::string_view kEscBold = "\x1B[1m";
inline constexpr std::string_view kEscBoldOff = "\x1B[x1m";
inline constexpr std::string_view kEscItalic = "\x1B[2m";
inline constexpr std::string_view kEscItalicOff = "\x1B[x2m";
inline constexpr std::string_view kEscUnderline = "\x1B[4m";
inline constexpr std::string_view kEscUnderlineOff = "\x1B[x4m";
inline constexpr std::string_view kEscLink = "\x1B[lm";
inline constexpr std::string_view kEscLinkOff = "\x1B[xlm";
inline constexpr std::string_view kEscBig = "\x1B[8m";
inline constexpr std::string_view kEscBigOff = "\x1B[x8m";
inline constexpr std::string_view kEscSuperscript = "\x1B[9m";
inline constexpr std::string_view kEscSuperscriptOff = "\x1B[x9m";
inline constexpr std::string_view kEscPush = "\x1B[*m";       // save the current attributes
inline constexpr std::string_view kEscPop = "\x1B[%m";        // restore them
inline constexpr std::string_view kEscFont = "\x1B[f";        // face ";" size "m" follow
inline constexpr std::string_view kEscFontOff = "\x1B[xfm";

// The basic colours by their digit (ESC "[3" digit "m"); "grey" is a second
// name of digit 3.
inline constexpr std::array<std::string_view, 10> kBasicColourNames = {
    "black", "blue", "cyan", "gray", "green", "pink", "purple", "orange", "red", "yellow"};
enum BasicColour : int { kBlack, kBlue, kCyan, kGray, kGreen, kPink, kPurple, kOrange, kRed, kYellow };

// ESC "[3" digit "m" for a basic colour 0..9.
std::string BasicColourEscape(int digit);
// ESC "[#" rrggbb "m" of a colour 0x00BBGGRR, the digits in lower case.
std::string RgbColourEscape(uint32_t colour);

// A tag and the escape it stands for.
struct TagEscape {
  std::string_view tag;
  std::string_view escape;
};

// The tags of outgoing text in the order the macro expander installs them as
// its write-protected replacements. They match exactly, case included.
std::span<const TagEscape> OutgoingTagTable();
// The fixed patterns the expander replaces on every pass besides its list:
// "<big>", "</big>", "<sup>", "</sup>", "%PUSH%", "%POP%".
std::span<const TagEscape> ExpanderFixedTags();
