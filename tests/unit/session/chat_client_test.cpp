// The chat client's decisions, fed events without packets: the gate, the user
// line, the lines and sounds of each event, and the published moments.
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "protocol/login_window.h"
#include "session/user_record.h"
#include "tests/unit/session/session_fixture.h"

namespace {

class ChatClientTest : public SessionTest {};

// The users the filters hide: one on the ignore list, one group-ignored, one
// struck out in the user list.
class HiddenUsersTest : public ChatClientTest {
 protected:
  // Each user is hidden by a different filter: the quiet ignore list, the replaced group-ignore
  // set, or a strikeout in the user list. Sounds are cleared so each test counts only what it
  // causes.
  void SetUp() override {
    ChatClientTest::SetUp();
    graph().filters.IgnoreUser("ignored", 1, kIgnoreQuiet);
    NameSet group;
    group.Add("filtered");
    graph().filters.GroupIgnores().Replace(group);
    model().users.AddUser("hidden", kArriveTimeKnown);
    model().users.ToggleStrikeout("hidden");
    surface_.sounds.Clear();
  }
};

TEST_F(HiddenUsersTest, GateFollowsRawModeStylesAndHiddenUsers) {
  // Rows check that a hidden style drops the line before the user filters run, so nothing counts
  // as filtered. The Arrive style in the login category shows even when hidden, and raw mode shows
  // everything. Lines dropped by a user filter add 40, the payload of a packet from From without a
  // size.
  const struct {
    const char* name;
    bool raw;
    LineStyle hidden;
    CategoryIndex category;
    const char* user;
    bool shows;
    uint64_t filtered;
  } rows[] = {
      {"plain", false, LineStyle::Debug, kCategoryText, "sunny", true, 0},
      {"style hidden", false, LineStyle::Chat, kCategoryText, "sunny", false, 0},
      {"always shown", false, LineStyle::Arrive, kCategoryLogin, "sunny", true, 0},
      {"ignored", false, LineStyle::Debug, kCategoryText, "ignored", false, 40},
      {"group-ignored", false, LineStyle::Debug, kCategoryEmote, "filtered", false, 40},
      {"struck out", false, LineStyle::Debug, kCategoryMove, "hidden", false, 40},
      {"hidden style before lists", false, LineStyle::Chat, kCategoryText, "ignored", false, 0},
      {"raw mode", true, LineStyle::Chat, kCategoryText, "ignored", true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    const uint64_t before = client().FilteredBytes();
    // The row's style is hidden here and shown again at the end of the body, so later rows start
    // with it visible.
    ShowStyle(row.hidden, false);
    graph().SetRawMode(row.raw);
    // A text of its own each time: the spam filter drops repeats.
    const std::string text = std::string("hello from ") + row.name;
    client().RoomText(From(row.category), RoomTextEvent{row.user, "Linux:1", text, "", false});
    EXPECT_EQ(!display_.Text().empty(), row.shows);
    EXPECT_EQ(client().FilteredBytes() - before, row.filtered);
    ShowStyle(row.hidden, true);
  }
  // Without a user only the style decides.
  graph().SetRawMode(false);
  ShowStyle(LineStyle::Unknown, false);
  // Without a user, only the style decides. With the Unknown style hidden, the unknown category is
  // off, while the logout and text categories keep showing.
  EXPECT_FALSE(client().CategoryShown(Category(kCategoryUnknown)));
  EXPECT_TRUE(client().CategoryShown(Category(kCategoryLogout)));
  EXPECT_TRUE(client().CategoryShown(Category(kCategoryText)));
}

TEST_F(HiddenUsersTest, TheFilteredMeterCountsThePayloadNotTheText) {
  // The meter adds the packet's payload size, 57, not the 2 bytes of "hi". A packet filtered
  // elsewhere adds its own 12, giving 69.
  client().RoomText(From(kCategoryText, 57), RoomTextEvent{"ignored", "Linux:1", "hi", "", false});
  EXPECT_EQ(client().FilteredBytes(), 57u);
  client().PacketFiltered(From(kCategoryText, 12));
  EXPECT_EQ(client().FilteredBytes(), 69u);
}

TEST_F(ChatClientTest, ShowsNamePrefixAndTextInTheirStyles) {
  std::vector<std::string> shown;
  // The returned handle keeps the subscription alive for the test. Resetting such a handle stops
  // delivery, as the moments test shows.
  auto relay = client().shownLines().Subscribe([&](const ShownLine& line) {
    shown.push_back(std::string(line.user) + " : " + std::string(line.prefix) + std::string(line.text));
  });
  // An arrival writes two runs: the name and " * " in the Name style, then the action with CRLF in
  // the Arrive style. Relays get the line without CRLF, and sound 8 plays.
  client().Arrival(From(kCategoryEnters), ArrivalEvent{"Linux:1", "sunny", 1});
  auto runs = display_.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "sunny * ");
  EXPECT_EQ(runs[0].format, StyleFormat(LineStyle::Name));
  EXPECT_EQ(runs[1].text, "<arrives>  \r\n");
  EXPECT_EQ(runs[1].format, StyleFormat(LineStyle::Arrive));
  EXPECT_EQ(shown, std::vector<std::string>{"sunny : <arrives>  "});
  EXPECT_EQ(surface_.sounds.Played(), std::vector<int>{8});
  // Arrivals, departures and away notices are no names the user talked with.
  client().AwayStatus(From(kCategoryAway), AwayEvent{"sunny", 2, ""});
  client().Departure(From(kCategoryLeaves), DepartureEvent{"Linux:1", "sunny"});
  EXPECT_TRUE(client().recentNames().Names().empty());
}

TEST_F(HiddenUsersTest, HiddenLinesReachNeitherDisplayNorRelaysNorRecentNames) {
  std::vector<std::string> shown;
  auto relay = client().shownLines().Subscribe([&](const ShownLine& line) { shown.emplace_back(line.text); });
  // Sunny's chat line is dropped by its hidden style. The emote and the arrival are dropped
  // because "ignored" is on the ignore list.
  ShowStyle(LineStyle::Chat, false);
  client().RoomText(From(kCategoryText, 5), RoomTextEvent{"sunny", "r", "hello", "", false});
  client().RoomText(From(kCategoryEmote, 5), RoomTextEvent{"ignored", "r", "hello", "", false});
  client().Arrival(From(kCategoryEnters), ArrivalEvent{"r", "ignored", 1});
  EXPECT_EQ(display_.Text(), "");
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(client().recentNames().Names().empty());
  EXPECT_TRUE(surface_.sounds.Played().empty());
}

// The scheme's Align lays the name column out; the user list's look of the
// user (buddy underline, temporary friend in bold, struck out) is added.
TEST_F(ChatClientTest, NameColumnFollowsTheSchemeAndTheUsersLook) {
  const struct {
    int align;
    std::string line;
  } rows[] = {
      {0, "sunny : hi"},
      {1, "sunny" + std::string(27, ' ') + " : hi"},
      {2, std::string(27, ' ') + "sunny : hi"},
      {7, "???sunnyhi"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.align);
    display_.Clear();
    StyleScheme styles = *CurrentStyles();
    styles.align = row.align;
    SetCurrentStyles(styles);
    client().UserNotice(From(kCategoryText), UserNoticeEvent{"sunny", "hi"});
    EXPECT_EQ(display_.Lines(), std::vector<std::string>{row.line});
  }
  // Room text from a name over 32 characters is dropped; other user lines
  // cut it in the right-aligned column.
  display_.Clear();
  StyleScheme styles = *CurrentStyles();
  styles.align = 2;
  SetCurrentStyles(styles);
  // The 41-character name loses its tail here: only the first 32 'n' are shown, and the X is
  // dropped.
  client().UserNotice(From(kCategoryText), UserNoticeEvent{std::string(40, 'n') + "X", "hi"});
  EXPECT_EQ(display_.Lines(), std::vector<std::string>{std::string(32, 'n') + " : hi"});

  styles.align = 0;
  SetCurrentStyles(styles);
  // The own name is matched without case, so "tester" is underlined when SelfUnder is on. A buddy
  // is underlined when BudUnder is on. The highlight mark on amy shows as bold on top of whatever
  // the Name style sets.
  SetChatName("Tester");
  model().buddies.AddBuddy("pal", true);
  model().users.AddUser("amy", kArriveTimeKnown);
  model().users.UserMarks("amy", 1, kMarkHighlight);
  const struct {
    const char* user;
    int budUnder, selfUnder;
    bool underline, bold;
  } looks[] = {
      {"zed", 1, 1, false, false}, {"pal", 1, 1, true, false}, {"pal", 0, 1, false, false},
      {"tester", 1, 1, true, false}, {"tester", 1, 0, false, false}, {"amy", 1, 1, false, true},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.user);
    App().options.BudUnder = look.budUnder;
    App().options.SelfUnder = look.selfUnder;
    display_.Clear();
    client().UserNotice(From(kCategoryText), UserNoticeEvent{look.user, "hi"});
    ASSERT_FALSE(display_.Runs().empty());
    EXPECT_EQ(display_.Runs()[0].format.underline, look.underline);
    EXPECT_EQ(display_.Runs()[0].format.bold, look.bold || StyleFormat(LineStyle::Name).bold);
  }
}

TEST_F(ChatClientTest, RecentNamesKeepTheLast99) {
  // After 120 distinct speakers, the list holds u21..u119. Speaking again moves u50 to the back
  // without growing the list, so u21 stays at the front.
  for (int i = 0; i < 120; ++i)
    client().RoomText(From(kCategoryText), RoomTextEvent{"u" + std::to_string(i), "r", "x" + std::to_string(i), "", false});
  client().RoomText(From(kCategoryText), RoomTextEvent{"u50", "r", "again", "", false});
  std::vector<std::string> names = client().recentNames().Names();
  ASSERT_EQ(names.size(), 99u);
  EXPECT_EQ(names.front(), "u21");
  EXPECT_EQ(names.back(), "u50");
}

TEST_F(ChatClientTest, EventsShowTheirLinesAndSounds) {
  // Invitations from anyone are allowed, so bob's invitation shows even though he is not a buddy.
  App().options.InvBudsOnly = 0;  // invitations from anyone
  using SN = ServiceNoticeEvent::Kind;
  using ST = ServerTextEvent::Kind;
  const struct {
    const char* name;
    std::function<void(ChatClient&)> event;
    std::vector<std::string> lines;
    std::vector<int> sounds;
  } rows[] = {
      {"departure", [](ChatClient& c) { c.Departure(From(kCategoryLeaves), DepartureEvent{"r", "sunny"}); },
       {"sunny * <leaves the room>  "}, {9}},
      {"away code", [](ChatClient& c) { c.AwayStatus(From(kCategoryMove), AwayEvent{"sunny", 6, ""}); },
       {"sunny * is away (On the Phone)"}, {10}},
      {"away message", [](ChatClient& c) { c.AwayStatus(From(kCategoryMove), AwayEvent{"sunny", 10, "fishing"}); },
       {"sunny * is away fishing"}, {10}},
      {"away without message", [](ChatClient& c) { c.AwayStatus(From(kCategoryAway), AwayEvent{"sunny", 10, ""}); },
       {"sunny * is away (away)"}, {10}},
      {"long away message",
       [](ChatClient& c) { c.AwayStatus(From(kCategoryMove), AwayEvent{"sunny", 10, std::string(300, 'm')}); },
       {"sunny * is away " + std::string(200, 'm')}, {10}},
      {"back", [](ChatClient& c) { c.AwayStatus(From(kCategoryMove), AwayEvent{"sunny", 0, ""}); },
       {"sunny * is back"}, {11}},
      {"invitation",
       [](ChatClient& c) {
         // With a message and a nonzero space, the line says what was said and names the room,
         // then "::" and the space.
         c.Invitation(From(kCategoryInvite), InvitationEvent{"bob", "Tester", "Linux", "1600326591", "come in"});
       },
       {"bob * says \"come in\" and <invites> you to Linux::1600326591"}, {28}},
      {"invitation without message or space",
       [](ChatClient& c) { c.Invitation(From(kCategoryInvite), InvitationEvent{"bob", "", "Linux", "0", ""}); },
       {"bob * <invites> you to Linux"}, {28}},
      {"user notice",
       [](ChatClient& c) {
         // A user notice shows its text after the name and plays no sound.
         c.UserNotice(From(kCategoryInvite), UserNoticeEvent{"bob", "!!! Sent you a voice invitation"});
       },
       {"bob * !!! Sent you a voice invitation"}, {}},
      {"login failed",
       [](ChatClient& c) {
         c.ServiceNotice(From(kCategoryLogin), ServiceNoticeEvent{SN::LoginFailed, "*** Login failed because x", ""});
       },
       {"*** Login failed because x"}, {}},
      {"games left",
       [](ChatClient& c) {
         c.ServiceNotice(From(kCategoryMove), ServiceNoticeEvent{SN::GamesLeft, "!!! bob leaves games", "bob"});
       },
       {"!!! bob leaves games"}, {}},
      {"room refused",
       [](ChatClient& c) {
         // A refused room entry shows the server's text as it is.
         c.RoomRefused(From(kCategoryEnters), RoomRefusalEvent{RoomRefusalEvent::Kind::Entry, -33, "*** refused", false});
       },
       {"*** refused"}, {}},
      {"advert while its style is hidden (as it is at first)",
       [](ChatClient& c) { c.ServerText(From(kCategoryAdvert), ServerTextEvent{ST::Advert, 0x44, "buy"}); }, {}, {}},
      {"advert",
       [](ChatClient& c) {
         // Showing the Advert style lets the advert through with sound 27. Style changes inside a
         // row are not undone between rows.
         ShowStyle(LineStyle::Advert, true);
         c.ServerText(From(kCategoryAdvert), ServerTextEvent{ST::Advert, 0x44, "buy"});
       },
       {"<advertisement> buy"}, {27}},
      {"server error",
       [](ChatClient& c) { c.ServerText(From(kCategoryGeneric), ServerTextEvent{ST::Error, 0x71, "bad"}); },
       {"bad(line too long?)"}, {1}},
      {"announcement",
       [](ChatClient& c) {
         // The announcement first gives a debug line, then shows the byte count (4 here) and the
         // type in hex.
         App().debugOctal = 0;  // the bracketed rendering of the bytes
         c.ServerText(From(kCategoryYahoo), ServerTextEvent{ST::Announcement, 0x70, "a\xC0\x80" "b"});
       },
       {"!!!got a do_ychtyahoo event", "<announce> (4 bytes) 0x70 a\xAB\xBB" "b"}, {}},
      {"dice", [](ChatClient& c) { c.SideText(From(kCategoryDice), SideTextEvent{SideTextEvent::Kind::Dice, "bob", "6"}); },
       {"bob * <dice> 6"}, {}},
      {"rumor while the display is off",
       [](ChatClient& c) { c.SideText(From(kCategoryGossip), SideTextEvent{SideTextEvent::Kind::Rumor, "bob", "psst"}); },
       {}, {}},
      {"rumor",
       [this](ChatClient& c) {
         // Rumors reach the display only while rumor mode is on.
         graph().modes.rumor = true;
         c.SideText(From(kCategoryGossip), SideTextEvent{SideTextEvent::Kind::Rumor, "bob", "psst"});
       },
       {"??? > psst"}, {}},
      {"mail",
       [](ChatClient& c) { c.MailNotice(From(kCategoryMail), 3); },
       {"You have 3 new items in your Yahoo! Mail e-mailbox at http://mail.yahoo.com/"},  // count and name in bold
       {6}},
      {"no mail", [](ChatClient& c) { c.MailNotice(From(kCategoryMail), 0); }, {}, {}},
      {"unhandled",
       [](ChatClient& c) { c.UnhandledPacket(From(kCategoryUnknown, 12), UnhandledPacketEvent{0x99, "what is this"}); },
       {"<unknown> (type=99)(12 bytes) what is this"}, {30}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    surface_.sounds.Clear();
    // Display and sounds are cleared per row, so each row checks only the lines and sound ids its
    // own event produced.
    row.event(client());
    EXPECT_EQ(display_.Lines(), row.lines);
    EXPECT_EQ(surface_.sounds.Played(), row.sounds);
  }
}

TEST_F(ChatClientTest, EveryListenerHearsTheMoments) {
  std::vector<std::string> heard;
  // Both listeners hear Started, in the order they subscribed. After Reset, the room listener no
  // longer hears Ended. The numbers are the enum's values as ints.
  auto windowState = client().moments().Subscribe([&](SessionEvent e) { heard.push_back("window " + std::to_string(int(e))); });
  auto roomState = client().moments().Subscribe([&](SessionEvent e) { heard.push_back("room " + std::to_string(int(e))); });
  client().SessionMoment(SessionEvent::Started);
  roomState.Reset();
  client().SessionMoment(SessionEvent::Ended);
  EXPECT_EQ(heard, (std::vector<std::string>{"window 0", "room 0", "window 3"}));
  // The login notice is a moment too, after its sound.
  client().LoggedIn(From(kCategoryLogin));
  EXPECT_EQ(heard.back(), "window " + std::to_string(int(SessionEvent::LoggedIn)));
  EXPECT_EQ(surface_.sounds.Played(), std::vector<int>{2});
}

TEST_F(ChatClientTest, TheLoginTellsTheWindowAndKeepsTheName) {
  SetChatName("Tester");
  recorder_.Clear();
  // Login posts exactly one message, kChatLoginCompleteMessage, to the display's window, and
  // stores the chat name under Options/Name.
  client().LoggedIn(From(kCategoryLogin));
  const auto posts = recorder_.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].window, display_.Window());
  EXPECT_EQ(posts[0].message, kChatLoginCompleteMessage);
  EXPECT_EQ(ReadIniString("Options", "Name", ""), "Tester");
}

TEST_F(ChatClientTest, RoomEntriesAndBuddyPresenceReachTheirListeners) {
  std::vector<std::string> heard;
  auto rooms = client().roomEntries().Subscribe([&](const RoomEntryEvent& e) { heard.push_back(std::string(e.room)); });
  auto buddies = client().buddyPresence().Subscribe(
      [&](const BuddyStatusEvent& e) { heard.push_back(std::string(e.buddies.at(0).user)); });
  // Each event goes to its own channel, so the two listeners hear the room and then the buddy, in
  // call order.
  client().RoomEntered(From(kCategoryEnters), RoomEntryEvent{"Linux:1", "", "", "", "", "", true, false, 1, {}});
  client().BuddyStatus(From(kCategoryBuddy), BuddyStatusEvent{{{"bob", 1, 2}}});
  EXPECT_EQ(heard, (std::vector<std::string>{"Linux:1", "bob"}));
}

}  // namespace
