/*
 * Builds the room-entry banner as one Text-style display line, and looks up category names in the
 * [Cats] cache of the settings. A silent banner holds only the two availability lines, each in its
 * available or not-available form; a full banner lists only what is available.
 */
#include "session/room_banner.h"

#include "core/settings.h"

namespace {
constexpr int kMaxCachedCategories = 4096;
const std::string kSeparator = std::string(32, '_') + "\r\n";

std::string Bold(std::string_view text) { return "\x1B[1m" + std::string(text) + "\x1B[x1m"; }

// Built by appending: GCC 12 at -O3 takes a prefix put before a string for an
// overlapping copy and fails the build under -Werror=restrict.
std::string Availability(std::string_view what, bool available) {
  if (available) return Bold(std::string("<").append(what).append("> is available.")).append("\r\n");
  return std::string("[").append(Bold(std::string(what).append(" is not available in this room"))).append("]\r\n");
}
}  // namespace

ChatLine RoomBannerLine(const RoomBanner& banner) {
  std::string text;
  if (banner.silent) {
    // On a silent re-entry both lines always appear, so a missing feature is stated as well.
    text = Availability("voicechat", banner.voice) + Availability("webcam", banner.webcam);
  } else {
    text = kSeparator;
    if (banner.showNowIn) text += "You are now in ";
    text += banner.room;
    if (!banner.categoryName.empty()) text += "  (" + banner.categoryName + ")";
    text += "\r\n";
    if (banner.showTitle && !banner.title.empty()) text += banner.title + "\r\n";
    if (banner.voice) text += Availability("voicechat", true);
    if (banner.webcam) text += Availability("webcam", true);
    text += kSeparator;
  }
  ChatLine line;
  line.Add(LineStyle::Text, text);
  return line;
}

std::string CachedCategoryName(std::string_view id) {
  if (id.empty()) return {};
  // Entries are read from "0" upward until the first empty value or kMaxCachedCategories,
  // whichever comes first.
  for (int i = 0; i < kMaxCachedCategories; ++i) {
    const std::string value = ReadIniString("Cats", std::to_string(i).c_str(), "");
    if (value.empty()) break;
    const size_t comma = value.rfind(',');
    // The identifier is what follows the last comma, so a name holding commas still matches; a
    // value without a comma is skipped. Example: "  Music, Rock,1234" looked up with id "1234"
    // gives "Music, Rock".
    if (comma == std::string::npos || std::string_view(value).substr(comma + 1) != id) continue;
    const size_t start = value.find_first_not_of(' ');
    // A value with only blanks before its comma gives an empty name.
    return start < comma ? value.substr(start, comma - start) : std::string();
  }
  return {};
}
