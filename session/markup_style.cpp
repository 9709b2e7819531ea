/*
 * Decides from the Style word's bits whether styles apply to a kind of line and whether others'
 * fonts are shown. It also converts between the two font bits and the three-way FontView, lists
 * the menu's bit and label pairs, and clamps font size limits.
 */
#include "session/markup_style.h"

#include <algorithm>

bool StylesApply(uint32_t style, LineKind kind) {
  switch (kind) {
    case LineKind::Speak: return true;
    case LineKind::Think: return (style & kStyleThoughts) != 0;
    case LineKind::Emote: return (style & kStyleEmotes) != 0;
  }
  return false;
}

bool FontsShown(bool richText, uint32_t style, Origin origin) {
  if (!richText || !(style & kStyleFonts)) return false;
  // Friends-only takes fonts away only from Origin::Other; Friend and Self lines keep them.
  return !(style & kStyleFontsFriendsOnly) || origin != Origin::Other;
}

std::span<const StyleMenuEntry> StyleMenuEntries() {
  // A static array, so the returned span stays valid for the whole run.
  static constexpr StyleMenuEntry kEntries[] = {
      {kStyleBold, "&Bold"},
      {kStyleItalic, "&Italic"},
      {kStyleUnderline, "&Underline"},
      {kStyleRainbow, "&Rainbow Colors"},
      {kStyleColours, "&Standard Colors"},
      {kStyleThoughts, "Styled &Thoughts"},
      {kStyleEmotes, "Styled &Emotions"},
      {kStylePrivate, "Styled &PMs"},
  };
  return kEntries;
}

FontView FontViewOf(uint32_t style) {
  if (!(style & kStyleFonts)) return FontView::Never;
  return (style & kStyleFontsFriendsOnly) ? FontView::FriendsOnly : FontView::Always;
}

uint32_t WithFontView(uint32_t style, FontView view) {
  // Both font bits are cleared first, so Never leaves neither set; FriendsOnly sets both because
  // FontViewOf tests kStyleFonts before the friends-only bit.
  style &= ~uint32_t(kStyleFonts | kStyleFontsFriendsOnly);
  if (view == FontView::FriendsOnly) style |= kStyleFonts | kStyleFontsFriendsOnly;
  if (view == FontView::Always) style |= kStyleFonts;
  return style;
}

// For example, 4 becomes 6, 40 becomes 30 and 12 stays 12.
int ClampFontLimit(int points) { return std::clamp(points, kFontLimitLow, kFontLimitHigh); }
