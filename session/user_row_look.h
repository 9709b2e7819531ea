#pragma once
// How a row of the user list looks, its status line and its tool tip: the
// decisions behind the owner-drawn list, kept apart from the drawing.
#include <cstdint>
#include <string>
#include <string_view>

#include "session/user_list.h"

struct UserRowLookOptions {
  bool hiliteBuddies = true;  // [Options] HiliteBud
  bool clientId = false;      // [Options] ClientID non-zero
  int autoAwayMinutes = 15;   // [Options] AutoAway
  std::string_view ownName;   // the Chat ID
  std::string_view following; // the user being followed, if any
};

// The icon before the name: an away state 0-11, or one of these.
inline constexpr int kIconIdle = 12;
inline constexpr int kIconSpammer = 13;
inline constexpr int kIconFollow = 14;

enum class WebIcon { None, WebcamAndListing, Listing, Webcam };
enum class ClientBar { None, Cyan, Purple, Blue, Orange, Pink, Gray, Yellow, White };

struct UserRowLook {
  bool highlighted = false;  // HighF/HighB colours
  bool struckOut = false;    // diagonal lines over the row
  int icon = 0;              // away state, kIconIdle, kIconSpammer or kIconFollow
  WebIcon web = WebIcon::None;
  bool passwordBox = false;  // the web server asks for a password
  bool redBar = false;       // a webcam user (the client bar moves right by one pixel)
  ClientBar bar = ClientBar::None;
  bool operator==(const UserRowLook&) const = default;
};

// The look of `row` at tick `now`. Highlighted for a temporary friend, the
// user, or a buddy while buddies are highlighted. The icon is the away state
// (12 and above count as 0); at 0 a user idle longer than AutoAway gets the
// idle icon; a struck-out user who repeated 11 or more lines the spammer
// icon; the followed user the follow icon above all. A reachable Corvelle web
// server (bits 28, 0x10 and 0) shows its web icon; otherwise, with ClientID or
// a webcam user, the bars: red for a webcam user, then with ClientID (unless
// the webcam bit is the only marker) the first of cyan 28, purple 29, blue 30,
// orange 25, pink 24, gray 31, yellow 26, else white.
UserRowLook DescribeUserRow(const UserRow& row, bool buddy, const UserRowLookOptions& options, uint32_t now);

// The row height of the list's font: the font height, at least 8 and rounded
// up to an even number, plus 2.
int UserRowHeight(int fontHeight);

// "%02d:%02d:%02d" of a duration in milliseconds (hours are not wrapped).
std::string DurationText(uint32_t milliseconds);
// The line above the list. For a selected row: "idle " + time since
// lastActiveAt + two spaces (when it is set), then "online " + time since
// arrivedAt (when onlineShownSince is set); when both are absent the name (at
// most 128 characters). With no selection: "%d Users".
std::string UserStatusText(const UserRow* selected, int rowCount, uint32_t now);
// The row's tool tip: the name, then "\r\nidle " and the time, "\r\nonline "
// and the time, "\r\nspammed %d times", "\r\nfiltered %d times", each only
// when its value is non-zero.
std::string UserToolTipText(const UserRow& row, uint32_t now);

// The items of the user menu that depend on the record.
struct UserMenuOffers {
  bool yahooWebcam = false;  // "View Yahoo WebCam"
  bool httpWebcam = false;   // "View Users HTTP-WebCam"
  bool fileShare = false;    // "View Users FileShare"
  bool operator==(const UserMenuOffers&) const = default;
};
UserMenuOffers OffersFor(const UserRecord& record);

// The list's colours: a stored pair whose text colour equals its background
// (as both do before the user chose any) would hide the text, so such a pair
// gives the defaults instead.
struct ListColours {
  uint32_t text = 0;
  uint32_t background = 0;
  bool operator==(const ListColours&) const = default;
};
ListColours ChooseListColours(int32_t storedText, int32_t storedBackground, ListColours defaults);
// The defaults of highlighted rows: dark blue on pale yellow.
inline constexpr ListColours kDefaultHighlightColours = {0x800000, 0xE0FFFF};

// The ClientID command's lines for `value`: "Client ID set to %d" and, when
// non-zero, the colour legend.
std::string ClientIdLines(int value);
