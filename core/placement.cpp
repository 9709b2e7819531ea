/*
 * Converts window placements between their stored text and Placement, and makes a read placement
 * fit to show. ReadPlacement parses the text, applies KeepShowable, then applies ClampToWorkArea.
 * Size and show state are therefore repaired before the corner is moved.
 */
#include "core/placement.h"

#include <cstdio>

#include "core/settings.h"

std::string FormatPlacement(const Placement& p) {
  // Four longs, an int and four commas fit in 96 bytes.
  char text[96];
  std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld,%d", p.left, p.top, p.width, p.height, p.show);
  return text;
}

std::optional<Placement> ParsePlacement(std::string_view text) {
  long values[5];
  size_t pos = 0;
  for (int i = 0; i < 5; ++i) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    size_t digits = 0;
    long value = 0;
    // At most nine digits are taken per number, so any accepted value fits a 32-bit long; a tenth
    // digit rejects the whole text.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 9) {
      value = value * 10 + (text[pos++] - '0');
      ++digits;
    }
    if (digits == 0 || (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')) return std::nullopt;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    values[i] = negative ? -value : value;
    if (i < 4) {
      // Exactly four commas are required: "1,2,3,4" lacks a show state and gives nothing.
      if (pos >= text.size() || text[pos] != ',') return std::nullopt;
      ++pos;
    }
  }
  // Anything after the fifth number, such as a sixth number, rejects the text.
  if (pos != text.size()) return std::nullopt;
  return Placement{values[0], values[1], values[2], values[3], static_cast<int>(values[4])};
}

Placement ClampToWorkArea(Placement p, const ScreenRect& area) {
  // With a work area from 0 to 1920, a left edge of 2500 becomes 1856 and a left edge of -30
  // becomes 0.
  if (p.left > area.right)
    p.left = area.right - 64;
  else if (p.left < area.left)
    p.left = area.left;
  if (p.top > area.bottom)
    p.top = area.bottom - 64;
  else if (p.top < area.top)
    p.top = area.top;
  return p;
}

Placement KeepShowable(Placement p) {
  constexpr long kSmallest = 64;
  if (p.show < 1 || p.show > 3) p.show = 1;
  if (p.width < kSmallest) p.width = kSmallest;
  if (p.height < kSmallest) p.height = kSmallest;
  return p;
}

std::optional<Placement> ReadPlacement(const char* name, const ScreenRect& workArea) {
  // A missing key reads as "", which fails to parse and gives nothing.
  auto placement = ParsePlacement(ReadIniString("Placement", name, "", 128));
  if (!placement) return std::nullopt;
  return ClampToWorkArea(KeepShowable(*placement), workArea);
}

bool WritePlacement(const char* name, const Placement& placement) {
  return WriteIniString("Placement", name, FormatPlacement(placement).c_str());
}
