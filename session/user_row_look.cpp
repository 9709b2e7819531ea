/*
 * Turns a user-list row and the display options into decisions for drawing: highlight, strikeout,
 * icon, web icon and client bar. It also builds the status line, tool tip, menu offers, colours,
 * row height and ClientID text. Each function reads only its arguments and keeps no state of its
 * own, so callers may use them in any order.
 */
#include "session/user_row_look.h"

#include <cstdio>

#include "session/string_list.h"

namespace {

// True only when every bit of mask is set; a mask of 0 gives true.
bool Has(uint32_t bits, uint32_t mask) { return (bits & mask) == mask; }

// Marker bits are tested in a fixed priority, so a record with several markers gets the colour of
// the first one found. For example, bits 28 and 24 together give Cyan. With no marker bit the
// result is White.
ClientBar BarOf(uint32_t bits) {
  if (bits & kBitCorvelle) return ClientBar::Cyan;
  if (bits & kBitYChat) return ClientBar::Purple;
  if (bits & kBitCheeta) return ClientBar::Blue;
  if (bits & kBitLoopyChat) return ClientBar::Orange;
  if (bits & kBitQtChat) return ClientBar::Pink;
  if (bits & kBitOther) return ClientBar::Gray;
  if (bits & kBitUnspecified) return ClientBar::Yellow;
  return ClientBar::White;
}

}  // namespace

UserRowLook DescribeUserRow(const UserRow& row, bool buddy, const UserRowLookOptions& options, uint32_t now) {
  const UserRecord& r = row.record;
  UserRowLook look;
  look.highlighted = (r.markFlags & kMarkHighlight) || SameName(row.name, options.ownName) ||
                     (options.hiliteBuddies && buddy);
  look.struckOut = (r.markFlags & kMarkStrikeout) != 0;

  // Away values of 12 and above show as 0, so a stored value cannot select the idle, spammer or
  // follow icon directly.
  look.icon = r.awayState < 12 ? r.awayState : 0;
  // Idle applies only with no away icon, AutoAway on and some activity recorded. The unsigned
  // difference stays correct when the tick counter wraps. Example: AutoAway 15 is 900000 ms, so a
  // user last active 900001 ms ago gets the idle icon.
  if (look.icon == 0 && options.autoAwayMinutes > 0 && r.lastActiveAt != 0 &&
      now - r.lastActiveAt > static_cast<uint32_t>(options.autoAwayMinutes) * 60000u)
    look.icon = kIconIdle;
  // Later checks override earlier ones: the spammer icon beats away and idle, and the follow icon
  // beats everything.
  if (look.struckOut && r.spamCount >= 11) look.icon = kIconSpammer;
  if (!options.following.empty() && SameName(row.name, options.following)) look.icon = kIconFollow;

  uint32_t bits = r.clientBits;
  // The web icon needs all of bit 28, the reachable bit and the HTTP server bit; the picture and
  // listing bits then choose which icon.
  bool server = Has(bits, kBitCorvelle | kBitReachable | kBitWebServer);
  bool picture = bits & kBitWebcamPicture, listing = bits & kBitFileShare;
  if (server && (picture || listing)) {
    look.web = picture && listing ? WebIcon::WebcamAndListing : listing ? WebIcon::Listing : WebIcon::Webcam;
    look.passwordBox = (bits & kBitServerPassword) != 0;
  } else if (options.clientId || (bits & kBitYahooWebcam)) {
    look.redBar = (bits & kBitYahooWebcam) != 0;
    constexpr uint32_t kNamedMarkers = kBitQtChat | kBitLoopyChat | kBitCorvelle | kBitYChat |
                                       kBitCheeta | kBitOther;
    // A webcam user gets a coloured bar only if a named marker (bits 24, 25 or 28-31) is also set.
    // Bits 27 and 26 alone give the red bar but no yellow one. Without ClientID, only the red bar
    // can appear.
    if (options.clientId && (!look.redBar || (bits & kNamedMarkers))) look.bar = BarOf(bits);
  }
  return look;
}

int UserRowHeight(int fontHeight) {
  // Font 13 rounds up to 14, plus 2 gives 16. Font 5 is raised to 8, giving 10.
  int h = fontHeight < 8 ? 8 : fontHeight;
  return (h + 1) / 2 * 2 + 2;
}

std::string DurationText(uint32_t milliseconds) {
  uint32_t seconds = milliseconds / 1000;
  char text[32];
  // Hours do not wrap at 24: 90000000 ms gives 25:00:00.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string UserStatusText(const UserRow* selected, int rowCount, uint32_t now) {
  if (!selected) return std::to_string(rowCount) + " Users";
  const UserRecord& r = selected->record;
  std::string text;
  // The online time is measured from arrivedAt; onlineShownSince only decides whether that part is
  // shown.
  if (r.lastActiveAt) text += "idle " + DurationText(now - r.lastActiveAt) + "  ";
  if (r.onlineShownSince) text += "online " + DurationText(now - r.arrivedAt);
  if (text.empty()) text = selected->name.substr(0, 128);
  return text;
}

std::string UserToolTipText(const UserRow& row, uint32_t now) {
  const UserRecord& r = row.record;
  std::string text = row.name;
  if (r.lastActiveAt) text += "\r\nidle " + DurationText(now - r.lastActiveAt);
  if (r.onlineShownSince) text += "\r\nonline " + DurationText(now - r.arrivedAt);
  if (r.spamCount) text += "\r\nspammed " + std::to_string(r.spamCount) + " times";
  if (r.filteredCount) text += "\r\nfiltered " + std::to_string(r.filteredCount) + " times";
  return text;
}

UserMenuOffers OffersFor(const UserRecord& record) {
  uint32_t bits = record.clientBits;
  // The two HTTP items each need the reachable bit together with the picture or share bit; the
  // webcam item needs only bit 27.
  return {(bits & kBitYahooWebcam) != 0, Has(bits, kBitReachable | kBitWebcamPicture),
          Has(bits, kBitReachable | kBitFileShare)};
}

ListColours ChooseListColours(int32_t storedText, int32_t storedBackground, ListColours defaults) {
  // Equal stored values, two zeros included, give the defaults. Otherwise each value keeps only
  // its low 24 bits, so a negative stored value still yields a colour.
  if (storedText == storedBackground) return defaults;
  return {static_cast<uint32_t>(storedText) & 0xFFFFFF, static_cast<uint32_t>(storedBackground) & 0xFFFFFF};
}

std::string ClientIdLines(int value) {
  std::string text = "Client ID set to " + std::to_string(value);
  // Zero switches the bars off, so no legend follows.
  if (value)
    text += "\r\nLegend: Cyan=Corvelle,Purple=YChat,Blue=Cheeta,Pink=QtChat,Orange=LoopyChat,Red=YahooWebcam,"
            "Gray=Other,Yellow=Unspecified,White=Unknown";
  return text;
}
