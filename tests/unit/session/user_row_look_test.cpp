/*
 * Checks how one row of the user list is described from a UserRow, whether the user is a buddy,
 * the list options and the current time in milliseconds: highlight and strikeout, the status icon,
 * the web icon with its password box, the red bar and the client colour bar. It also checks the
 * row height for a font size, the status line and tooltip texts, the menu offers, the choice of
 * list colours and the text of the Client ID command. Most tests are tables of cases, each run
 * through the function under test with its label streamed into the failure message.
 */
#include "session/user_row_look.h"

#include <gtest/gtest.h>

namespace {

// The record defaults to a default-constructed UserRecord, so each case sets only the fields it
// tests.
UserRow Row(const char* name, UserRecord record = {}) { return {name, record}; }

TEST(UserRowLook, HighlightAndStrikeout) {
  UserRowLookOptions options;
  // The "ME" case below expects a highlight for the own name "me", so the comparison with the
  // row's name ignores case.
  options.ownName = "me";
  struct Case {
    const char* name;
    uint32_t marks;
    bool buddy;
    bool hiliteBuddies;
    bool highlighted;
    bool struck;
  } cases[] = {
      {"x", 0, false, true, false, false},
      {"x", kMarkHighlight, false, true, true, false},
      {"ME", 0, false, true, true, false},
      {"x", 0, true, true, true, false},
      {"x", 0, true, false, false, false},
      {"x", kMarkStrikeout, false, true, false, true},
  };
  // A buddy row is highlighted only while hiliteBuddies is set, and in these cases kMarkStrikeout
  // strikes a row out without highlighting it.
  for (const Case& c : cases) {
    options.hiliteBuddies = c.hiliteBuddies;
    UserRecord r;
    r.markFlags = c.marks;
    // The time is 0 because no highlight or strikeout case depends on idleness.
    UserRowLook look = DescribeUserRow(Row(c.name, r), c.buddy, options, 0);
    EXPECT_EQ(look.highlighted, c.highlighted) << c.name << c.marks;
    EXPECT_EQ(look.struckOut, c.struck) << c.name << c.marks;
  }
}

TEST(UserRowLook, Icons) {
  struct Case {
    const char* what;
    uint8_t away;
    uint32_t lastActive;
    uint32_t marks;
    uint32_t spam;
    const char* following;
    int icon;
  } cases[] = {
      {"here", 0, 0, 0, 0, "", 0},
      {"busy", 2, 0, 0, 0, "", 2},
      {"auto away", 11, 0, 0, 0, "", 11},
      {"bad state counts as here", 12, 0, 0, 0, "", 0},
      {"idle", 0, 1000, 0, 0, "", kIconIdle},
      {"idle but away keeps away", 3, 1000, 0, 0, "", 3},
      {"not idle yet", 0, 1000 + 60000, 0, 0, "", 0},
      {"spammer", 2, 0, kMarkStrikeout, 11, "", kIconSpammer},
      {"struck out, few repeats", 2, 0, kMarkStrikeout, 10, "", 2},
      {"followed wins", 0, 1000, kMarkStrikeout, 20, "U", kIconFollow},
  };
  // Away states 2 and 11 come back as the icon of the same number, and 12 counts as here. An away
  // state also outranks idleness.
  UserRowLookOptions options;
  options.autoAwayMinutes = 15;
  // now is 1000 + 900000 + 1 = 901001 ms. A user last active at 1000 has been inactive for 900001
  // ms, just over the 15 minutes, so is idle. One last active at 61000 has been inactive for
  // 840001 ms, so is not.
  const uint32_t now = 1000 + 15 * 60000 + 1;
  for (const Case& c : cases) {
    UserRecord r;
    r.awayState = c.away;
    r.lastActiveAt = c.lastActive;
    r.markFlags = c.marks;
    r.spamCount = c.spam;
    options.following = c.following;
    // The spammer icon needs kMarkStrikeout and more than 10 repeats: 11 gives it, 10 keeps the
    // away icon. A followed user ("U" against the row "u") gets the follow icon ahead of idleness
    // and the spammer mark.
    EXPECT_EQ(DescribeUserRow(Row("u", r), false, options, now).icon, c.icon) << c.what;
  }
  // The last case left following at "U", which would give this "u" row the follow icon.
  options.following = "";
  options.autoAwayMinutes = 0;  // AutoAway off: nobody is idle
  UserRecord idle;
  idle.lastActiveAt = 1;
  EXPECT_EQ(DescribeUserRow(Row("u", idle), false, options, now).icon, 0);
}

TEST(UserRowLook, WebIconsAndClientBars) {
  // The web icons need all three of these bits. The low bits add 2 for the webcam, 4 for the
  // listing and 8 for the password box. With only kBitCorvelle, as in the unreachable case, the
  // server gets the cyan bar and no icon.
  constexpr uint32_t kServer = kBitCorvelle | kBitReachable | kBitWebServer;
  struct Case {
    const char* what;
    uint32_t bits;
    bool clientId;
    WebIcon web;
    bool password;
    bool red;
    ClientBar bar;
  } cases[] = {
      {"unknown, no ClientID", 0, false, WebIcon::None, false, false, ClientBar::None},
      {"unknown with ClientID", 0, true, WebIcon::None, false, false, ClientBar::White},
      {"webcam and listing", kServer | 6, false, WebIcon::WebcamAndListing, false, false, ClientBar::None},
      {"listing", kServer | 4, true, WebIcon::Listing, false, false, ClientBar::None},
      {"webcam, password", kServer | 2 | 8, false, WebIcon::Webcam, true, false, ClientBar::None},
      {"server with nothing shown gets the bar", kServer, true, WebIcon::None, false, false, ClientBar::Cyan},
      {"unreachable server", kBitCorvelle | 6, true, WebIcon::None, false, false, ClientBar::Cyan},
      {"webcam user alone", kBitYahooWebcam, false, WebIcon::None, false, true, ClientBar::None},
      {"webcam user, ClientID, no other marker", kBitYahooWebcam, true, WebIcon::None, false, true,
       ClientBar::None},
      {"webcam user, ClientID, YChat", kBitYahooWebcam | kBitYChat, true, WebIcon::None, false, true,
       ClientBar::Purple},
      {"webcam user, ClientID, unspecified only", kBitYahooWebcam | kBitUnspecified, true, WebIcon::None,
       false, true, ClientBar::None},
      {"order: Corvelle first", kBitCorvelle | kBitOther | kBitQtChat, true, WebIcon::None, false, false,
       ClientBar::Cyan},
      {"Cheeta", kBitCheeta | kBitOther, true, WebIcon::None, false, false, ClientBar::Blue},
      {"LoopyChat before QtChat", kBitLoopyChat | kBitQtChat, true, WebIcon::None, false, false,
       ClientBar::Orange},
      {"QtChat", kBitQtChat, true, WebIcon::None, false, false, ClientBar::Pink},
      {"Other before Unspecified", kBitOther | kBitUnspecified, true, WebIcon::None, false, false,
       ClientBar::Gray},
      {"Unspecified", kBitUnspecified, true, WebIcon::None, false, false, ClientBar::Yellow},
      {"ClientID off hides bars", kBitQtChat, false, WebIcon::None, false, false, ClientBar::None},
  };
  // Each case starts from fresh options, so only clientId differs between them.
  for (const Case& c : cases) {
    UserRowLookOptions options;
    options.clientId = c.clientId;
    UserRecord r;
    r.clientBits = c.bits;
    // The cases fix the bar order Corvelle, Cheeta, LoopyChat, QtChat, Other, Unspecified, and
    // white with no bits. A webcam user always gets the red bar. With ClientID on, a webcam user
    // adds a purple bar only for YChat.
    UserRowLook look = DescribeUserRow(Row("u", r), false, options, 0);
    EXPECT_EQ(look.web, c.web) << c.what;
    EXPECT_EQ(look.passwordBox, c.password) << c.what;
    EXPECT_EQ(look.redBar, c.red) << c.what;
    EXPECT_EQ(look.bar, c.bar) << c.what;
  }
}

TEST(UserRowLook, RowHeight) {
  struct Case {
    int font;
    int height;
  } cases[] = {{0, 10}, {7, 10}, {8, 10}, {9, 12}, {13, 16}, {16, 18}};
  // Fonts of 8 or less all give the floor height of 10. Above that, each listed font size maps to
  // the height in its case.
  for (const Case& c : cases) EXPECT_EQ(UserRowHeight(c.font), c.height) << c.font;
}

TEST(UserRowLook, StatusLineAndToolTip) {
  UserRecord r;
  r.arrivedAt = 1000;
  UserRow row = Row("someone", r);
  // 100*3600 + 2*60 + 3 = 360123 s after arrival, shown as 100:02:03.
  const uint32_t now = 1000 + (100 * 3600 + 2 * 60 + 3) * 1000;  // 100 hours: not wrapped
  // With no row selected, the status line shows the user count instead.
  EXPECT_EQ(UserStatusText(nullptr, 17, now), "17 Users");
  // A row with neither an online time nor an idle time shows just its name.
  EXPECT_EQ(UserStatusText(&row, 17, now), "someone");
  EXPECT_EQ(UserToolTipText(row, now), "someone");

  row.record.onlineShownSince = 1000;
  EXPECT_EQ(UserStatusText(&row, 1, now), "online 100:02:03");
  row.record.lastActiveAt = now - 61000;
  // lastActiveAt 61 s before now reads as idle 00:01:01. The idle part comes first, followed by
  // two spaces.
  EXPECT_EQ(UserStatusText(&row, 1, now), "idle 00:01:01  online 100:02:03");
  row.record.onlineShownSince = 0;
  // Without an online time, the online part is dropped but the two spaces after idle stay.
  EXPECT_EQ(UserStatusText(&row, 1, now), "idle 00:01:01  ");
  row.record.spamCount = 3;
  row.record.filteredCount = 5;
  // The tooltip puts each part on its own CRLF line, and counts only non-zero counters. There is
  // no online line because onlineShownSince is 0.
  EXPECT_EQ(UserToolTipText(row, now), "someone\r\nidle 00:01:01\r\nspammed 3 times\r\nfiltered 5 times");

  UserRow longName = Row("", r);
  longName.name = std::string(200, 'n');
  // The status line keeps only the first 128 characters of a 200-character name.
  EXPECT_EQ(UserStatusText(&longName, 1, now), std::string(128, 'n'));
}

TEST(UserRowLook, MenuOffersAndColours) {
  UserRecord r;
  EXPECT_EQ(OffersFor(r), (UserMenuOffers{false, false, false}));
  r.clientBits = kBitYahooWebcam | kBitWebcamPicture | kBitFileShare;
  // The webcam offer needs only kBitYahooWebcam, while the picture and file-share offers also need
  // kBitReachable.
  EXPECT_EQ(OffersFor(r), (UserMenuOffers{true, false, false}));  // not reachable
  r.clientBits |= kBitReachable;
  EXPECT_EQ(OffersFor(r), (UserMenuOffers{true, true, true}));

  ListColours defaults{0x111111, 0xEEEEEE};
  EXPECT_EQ(ChooseListColours(0, 0, defaults), defaults);
  // Both pairs of equal colours tried here, 0/0 and 0xFF/0xFF, fall back to the defaults. A pair
  // of distinct colours is used as given.
  EXPECT_EQ(ChooseListColours(0xFF, 0xFF, defaults), defaults);
  EXPECT_EQ(ChooseListColours(0x0000FF, 0xFFFFFF, defaults), (ListColours{0x0000FF, 0xFFFFFF}));
}

TEST(UserRowLook, ClientIdCommandLines) {
  EXPECT_EQ(ClientIdLines(0), "Client ID set to 0");
  // A non-zero Client ID adds, after CRLF, the legend for the colour bars checked in
  // WebIconsAndClientBars.
  EXPECT_EQ(ClientIdLines(1),
            "Client ID set to 1\r\nLegend: Cyan=Corvelle,Purple=YChat,Blue=Cheeta,Pink=QtChat,Orange=LoopyChat,"
            "Red=YahooWebcam,Gray=Other,Yellow=Unspecified,White=Unknown");
}

}  // namespace
