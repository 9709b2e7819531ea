#pragma once
// The Style word ([Options] Style): which markup of other users is honoured,
// and which kinds of line carry the user's own styles. Also who a line
// comes from.
#include <cstdint>
#include <span>

#include "protocol/line_kind.h"

enum StyleBit : uint32_t {
  kStyleBold = 0x001,       // others' bold tags converted, bold escapes shown
  kStyleItalic = 0x002,
  kStyleUnderline = 0x004,
  kStyleFonts = 0x008,      // others' font tags shown
  kStyleRainbow = 0x010,    // others' fade and alternating-colour tags rendered
  kStyleColours = 0x020,    // others' colour-name and "<#rrggbb>" tags converted
  kStyleThoughts = 0x040,   // thoughts keep styles (incoming) and get the user's (outgoing)
  kStyleEmotes = 0x080,     // the same for emotes
  kStylePrivate = 0x100,    // the same for private messages
  kStyleFontsFriendsOnly = 0x200,  // with kStyleFonts: fonts only from friends and the user
};
inline constexpr uint32_t kDefaultStyle = 0x3F;

// Who sent a line: the user, a friend (a buddy, or a user highlighted as a
// temporary friend), or anyone else.
enum class Origin { Other, Friend, Self };

// Styles apply to a line of `kind`: always to text, to thoughts with
// kStyleThoughts, to emotes with kStyleEmotes.
bool StylesApply(uint32_t style, LineKind kind);

// Others' fonts are shown: rich text on and kStyleFonts set, except that with
// kStyleFontsFriendsOnly only lines of friends and of the user keep them.
bool FontsShown(bool richText, uint32_t style, Origin origin);

// The entries of the Style menu; each toggles its bit and saves the word.
struct StyleMenuEntry {
  uint32_t bit;
  const char* label;
};
std::span<const StyleMenuEntry> StyleMenuEntries();

// The fonts dialog "View Other Peoples Fonts": "&Never", "&Friends Only",
// "&Always", kept in kStyleFonts and kStyleFontsFriendsOnly.
enum class FontView { Never, FriendsOnly, Always };
FontView FontViewOf(uint32_t style);
// `style` with the two font bits set for `view`; the other bits kept.
uint32_t WithFontView(uint32_t style, FontView view);

// [Options] FontMin and FontMax, the bounds of others' font sizes, kept
// within 6..30 points.
inline constexpr int kFontLimitLow = 6;
inline constexpr int kFontLimitHigh = 30;
int ClampFontLimit(int points);
