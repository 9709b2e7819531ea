// The chat client's decisions, fed events without packets: the gate, the user
// line, the lines and sounds of each event, and the published moments.
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "protocol/login_window.h"
#include "tests/unit/session/session_fixture.h"

namespace {

class ChatClientTest : public SessionTest {};

TEST_F(ChatClientTest, GateFollowsRawModeStylesAndHiddenUsers) {
  surroundings_.hiddenUsers = {"ignored", "filtered", "hidden"};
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
      {"filtered", false, LineStyle::Debug, kCategoryEmote, "filtered", false, 40},
      {"hidden user", false, LineStyle::Debug, kCategoryMove, "hidden", false, 40},
      {"hidden style before lists", false, LineStyle::Chat, kCategoryText, "ignored", false, 0},
      {"raw mode", true, LineStyle::Chat, kCategoryText, "ignored", true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    const uint64_t before = client_.FilteredBytes();
    surroundings_.hiddenStyle = row.hidden;
    client_.SetRawMode(row.raw);
    client_.RoomText(From(row.category), RoomTextEvent{row.user, "Linux:1", "hello", "", false});
    EXPECT_EQ(!display_.Text().empty(), row.shows);
    EXPECT_EQ(client_.FilteredBytes() - before, row.filtered);
  }
  // Without a user only the style decides.
  client_.SetRawMode(false);
  surroundings_.hiddenStyle = LineStyle::Unknown;
  EXPECT_FALSE(client_.CategoryShown(Category(kCategoryUnknown)));
  EXPECT_TRUE(client_.CategoryShown(Category(kCategoryLogout)));
  EXPECT_TRUE(client_.CategoryShown(Category(kCategoryText)));
}

TEST_F(ChatClientTest, TheFilteredMeterCountsThePayloadNotTheText) {
  surroundings_.hiddenUsers = {"ignored"};
  client_.RoomText(From(kCategoryText, 57), RoomTextEvent{"ignored", "Linux:1", "hi", "", false});
  EXPECT_EQ(client_.FilteredBytes(), 57u);
  client_.PacketFiltered(From(kCategoryText, 12));
  EXPECT_EQ(client_.FilteredBytes(), 69u);
}

TEST_F(ChatClientTest, ShowsNamePrefixAndTextInTheirStyles) {
  client_.Arrival(From(kCategoryEnters), ArrivalEvent{"Linux:1", "sunny", 1});
  auto runs = display_.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "sunny * ");
  EXPECT_EQ(runs[0].format, StyleFormat(LineStyle::Name));
  EXPECT_EQ(runs[1].text, "<arrives>  \r\n");
  EXPECT_EQ(runs[1].format, StyleFormat(LineStyle::Arrive));
  EXPECT_EQ(client_.recentNames().Names(), std::vector<std::string>{"sunny"});
  EXPECT_EQ(surroundings_.transcript, std::vector<std::string>{"sunny : <arrives>  "});
  EXPECT_EQ(recorder_.Sounds(), std::vector<int>{8});
}

TEST_F(ChatClientTest, HiddenLinesReachNeitherDisplayNorTranscriptNorRecentNames) {
  surroundings_.hiddenStyle = LineStyle::Chat;
  surroundings_.hiddenUsers = {"ignored"};
  client_.RoomText(From(kCategoryText, 5), RoomTextEvent{"sunny", "r", "hello", "", false});
  client_.RoomText(From(kCategoryEmote, 5), RoomTextEvent{"ignored", "r", "hello", "", false});
  client_.Arrival(From(kCategoryEnters), ArrivalEvent{"r", "ignored", 1});
  EXPECT_EQ(display_.Text(), "");
  EXPECT_TRUE(surroundings_.transcript.empty());
  EXPECT_TRUE(client_.recentNames().Names().empty());
  EXPECT_TRUE(recorder_.Sounds().empty());
}

TEST_F(ChatClientTest, NameColumnFollowsTheSetting) {
  const struct {
    int column;
    std::string line;
  } rows[] = {
      {0, "sunny : hi"},
      {1, "sunny" + std::string(27, ' ') + " : hi"},
      {2, std::string(27, ' ') + "sunny : hi"},
      {7, "???sunnyhi"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.column);
    display_.Clear();
    surroundings_.nameColumn = row.column;
    client_.RoomText(From(kCategoryText), RoomTextEvent{"sunny", "r", "hi", "", false});
    EXPECT_EQ(display_.Lines(), std::vector<std::string>{row.line});
  }
  // Room text from a name over 32 characters is dropped; other user lines
  // cut it in the right-aligned column.
  display_.Clear();
  surroundings_.nameColumn = 2;
  client_.UserNotice(From(kCategoryText), UserNoticeEvent{std::string(40, 'n') + "X", "hi"});
  EXPECT_EQ(display_.Lines(), std::vector<std::string>{std::string(32, 'n') + " : hi"});
}

TEST_F(ChatClientTest, RecentNamesKeepTheLast99) {
  for (int i = 0; i < 120; ++i) client_.RoomText(From(kCategoryText), RoomTextEvent{"u" + std::to_string(i), "r", "x", "", false});
  client_.RoomText(From(kCategoryText), RoomTextEvent{"u50", "r", "again", "", false});
  std::vector<std::string> names = client_.recentNames().Names();
  ASSERT_EQ(names.size(), 99u);
  EXPECT_EQ(names.front(), "u21");
  EXPECT_EQ(names.back(), "u50");
}

TEST_F(ChatClientTest, EventsShowTheirLinesAndSounds) {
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
         c.Invitation(From(kCategoryInvite), InvitationEvent{"bob", "Tester", "Linux", "1600326591", "come in"});
       },
       {"bob * says \"come in\" and <invites> you to Linux::1600326591"}, {28}},
      {"invitation without message or space",
       [](ChatClient& c) { c.Invitation(From(kCategoryInvite), InvitationEvent{"bob", "", "Linux", "0", ""}); },
       {"bob * <invites> you to Linux"}, {28}},
      {"user notice",
       [](ChatClient& c) {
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
         c.RoomRefused(From(kCategoryEnters), RoomRefusalEvent{RoomRefusalEvent::Kind::Entry, -33, "*** refused", false});
       },
       {"*** refused"}, {}},
      {"advert", [](ChatClient& c) { c.ServerText(From(kCategoryAdvert), ServerTextEvent{ST::Advert, 0x44, "buy"}); },
       {"<advertisement> buy"}, {27}},
      {"server error",
       [](ChatClient& c) { c.ServerText(From(kCategoryGeneric), ServerTextEvent{ST::Error, 0x71, "bad"}); },
       {"bad(line too long?)"}, {1}},
      {"announcement",
       [](ChatClient& c) {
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
       [](ChatClient& c) {
         c.SetRumorDisplay(true);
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
    recorder_.Clear();
    row.event(client_);
    EXPECT_EQ(display_.Lines(), row.lines);
    EXPECT_EQ(recorder_.Sounds(), row.sounds);
  }
}

TEST_F(ChatClientTest, EveryListenerHearsTheMoments) {
  std::vector<std::string> heard;
  auto windowState = client_.moments().Subscribe([&](SessionEvent e) { heard.push_back("window " + std::to_string(int(e))); });
  auto roomState = client_.moments().Subscribe([&](SessionEvent e) { heard.push_back("room " + std::to_string(int(e))); });
  client_.SessionMoment(SessionEvent::Started);
  roomState.Reset();
  client_.SessionMoment(SessionEvent::Ended);
  EXPECT_EQ(heard, (std::vector<std::string>{"window 0", "room 0", "window 3"}));
  // The login notice is a moment too, after its sound.
  client_.LoggedIn(From(kCategoryLogin));
  EXPECT_EQ(heard.back(), "window " + std::to_string(int(SessionEvent::LoggedIn)));
  EXPECT_EQ(recorder_.Sounds(), std::vector<int>{2});
}

TEST_F(ChatClientTest, TheLoginTellsTheWindowAndKeepsTheName) {
  SetChatName("Tester");
  client_.LoggedIn(From(kCategoryLogin));
  const auto posts = recorder_.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].window, display_.Window());
  EXPECT_EQ(posts[0].message, kChatLoginCompleteMessage);
  EXPECT_EQ(ReadIniString("Options", "Name", ""), "Tester");
}

TEST_F(ChatClientTest, RoomEntriesAndBuddyPresenceReachTheirListeners) {
  std::vector<std::string> heard;
  auto rooms = client_.roomEntries().Subscribe([&](const RoomEntryEvent& e) { heard.push_back(std::string(e.room)); });
  auto buddies = client_.buddyPresence().Subscribe(
      [&](const BuddyStatusEvent& e) { heard.push_back(std::string(e.buddies.at(0).user)); });
  client_.RoomEntered(From(kCategoryEnters), RoomEntryEvent{"Linux:1", "", "", "", "", "", true, false, 1, {}});
  client_.BuddyStatus(From(kCategoryBuddy), BuddyStatusEvent{{{"bob", 1, 2}}});
  EXPECT_EQ(heard, (std::vector<std::string>{"Linux:1", "bob"}));
}

}  // namespace
