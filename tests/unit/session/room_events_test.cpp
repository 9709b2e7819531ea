// The chat client's room events fed without packets: entries and their
// banner, the missing-authorisation question, refusals and bounded rejoins,
// forced moves, arrivals, departures, away notices and buddy presence, with
// the display lines, the user list, the buddy list and the room state they
// leave behind.
#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/shared_settings.h"
#include "platform/ask.h"
#include "session/buddy_presence.h"
#include "tests/unit/session/connected_server.h"
#include "tests/unit/session/session_fixture.h"

namespace {

// Thirty-two underscores: the rule the entry banner expects above and below its room and title
// lines.
const std::string kRule(32, '_');

// Every test starts with the chat name "Tester", a buddy file in the test's own directory and
// "Linux:1" as the current room, so a refused or ignored entry can be seen by the current room
// staying "Linux:1".
class RoomEventsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    SetChatName("Tester");
    model().buddies.SetFilePath(dir_.File("buddies.txt"));
    SetCurrentRoom("Linux:1");
  }

 public:
  using SessionTest::model;

 protected:
  // An entry with properties into `room` holding `users`.
  void Enter(std::string_view room, std::vector<RoomUser> users, std::string_view voice = "",
             std::string_view webcam = "0") {
    // The first flag true gives the entry the room's properties, and the second false marks it as
    // not a server refresh; the "user list only" and "refreshed by the server" rows further down
    // flip these flags. The "1600043" category is the key that AnEntryFillsTheList maps to a name
    // through [Cats], and the "7" comes back as the sound that test expects to be played.
    RoomEntryEvent e{room, "Talk about Linux", "1600043", "7", voice, webcam, true, false, int(users.size()), users};
    client().RoomEntered(From(kCategoryEnters), e);
  }
  // Reads the session's atomic count of room changes still expected. Each counted entry lowers it
  // by one, so a test sets it first and checks it afterwards.
  int Expected() { return ProgramChatSession().expectedRoomChanges.load(); }
};

TEST_F(RoomEventsTest, AnEntryFillsTheListShowsTheBannerAndMovesTheRooms) {
  // Maps category 1600043 to the name that the banner shows in parentheses after the room.
  WriteIni("[Cats]\n0=Computers & Internet,1600043\n");
  // One expected change makes this entry asked for. Left at 0, the banner would start with the
  // "!!!BOGUS ROOM CHANGE(0)" line, as the first BannerVariants row shows.
  ProgramChatSession().expectedRoomChanges = 1;
  // The names arrive unsorted and come out as amy, Tester, zed, which is case-insensitive order.
  // The 16 given to amy is what sets her webcamUser field to 1.
  Enter("Perl:1", {{"zed", 0}, {"Tester", 0}, {"amy", 16}});
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{kRule, "You are now in Perl:1  (Computers & Internet)",
                                                         "Talk about Linux", kRule}));
  // The four banner lines reach the display in a single write.
  EXPECT_EQ(display_.Written().size(), 1u);  // one whole line, the first written
  EXPECT_EQ(model().users.Names(), (std::vector<std::string>{"amy", "Tester", "zed"}));
  EXPECT_EQ(model().users.Record("amy")->webcamUser, 1u);
  EXPECT_EQ(CurrentRoom(), "Perl:1");
  // No previous room: the fixture set a current room but never entered one.
  EXPECT_EQ(model().room.Previous(), "");
  // The single expected change has been used up by this entry.
  EXPECT_EQ(Expected(), 0);
  EXPECT_TRUE(model().room.Authorised());
  EXPECT_EQ(ReadIniString("Options", "LastRoom", ""), "Perl:1");
  EXPECT_EQ(surface_.sounds.Played(), std::vector<int>{7});
}

// The rows run in order on one fixture and only the display is cleared between them. A counter or
// flag set in one row's `before` can therefore still shape the next row.
TEST_F(RoomEventsTest, BannerVariants) {
  const struct {
    const char* name;
    std::function<void(RoomEventsTest&)> before;
    const char* voice;
    const char* webcam;
    std::vector<std::string> lines;
  } rows[] = {
      {"not expected", [](RoomEventsTest&) {}, "", "0",
       {"!!!BOGUS ROOM CHANGE(0) room: (Perl:1) title: (Talk about Linux)", kRule, "You are now in Perl:1",
        "Talk about Linux", kRule}},
      {"voice and webcam",
       [](RoomEventsTest&) { ProgramChatSession().expectedRoomChanges = 1; }, "vauth", "1",
       {kRule, "You are now in Perl:1", "Talk about Linux", "<voicechat> is available.", "<webcam> is available.",
        kRule}},
      {"rejoin after a move: silent, both forms",
       [](RoomEventsTest& t) {
         ProgramChatSession().expectedRoomChanges = 1;
         t.model().room.AddRejoinFlags(kRejoinKeepList);
       },
       "", "1", {"[voicechat is not available in this room]", "<webcam> is available."}},
  };
  // In the first row nothing has set the expected count, so it is still 0, and that 0 is printed
  // inside the bogus line.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    row.before(*this);
    Enter("Perl:1", {}, row.voice, row.webcam);
    EXPECT_EQ(display_.Lines(), row.lines);
  }
}

// Only the entry the user asked for completes a join (the enter macro
// follows it): not an unexpected entry, a rejoin, a refresh, a list without
// the room's properties or a room name that is no room.
TEST_F(RoomEventsTest, OnlyTheEntryAskedForCompletesAJoin) {
  // Each row checks whether the room reaches joinsCompleted subscribers. Only the plain expected
  // entry produces {"Perl:1"}.
  const struct {
    const char* name;
    std::function<void()> entry;
    std::vector<std::string> joined;
  } rows[] = {
      {"expected entry", [this] { Enter("Perl:1", {}); }, {"Perl:1"}},
      {"not expected",
       [this] {
         ProgramChatSession().expectedRoomChanges = 0;
         Enter("Perl:1", {});
       },
       {}},
      {"rejoin after a move",
       [this] {
         model().room.AddRejoinFlags(kRejoinKeepList);
         Enter("Perl:1", {});
       },
       {}},
      {"refreshed by the server",
       [this] {
         // Both flags are true, so the server is refreshing the room rather than the user joining
         // it.
         RoomEntryEvent e{"Perl:1", "", "", "", "", "", true, true, 0, {}};
         client().RoomEntered(From(kCategoryEnters), e);
       },
       {}},
      {"user list only",
       [this] {
         // Both flags are false, so the list arrives without the room's properties.
         RoomEntryEvent e{"Perl:1", "", "", "", "", "", false, false, 0, {}};
         client().RoomEntered(From(kCategoryEnters), e);
       },
       {}},
      {"no room", [this] { Enter(std::string(64, 'r'), {}); }, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> joined;
    // The subscription lives only for this iteration, so each row collects only its own
    // completions.
    auto subscription = client().joinsCompleted().Subscribe([&](const std::string& room) { joined.push_back(room); });
    // Each row begins with one expected change; the "not expected" row then overrides it with 0.
    ProgramChatSession().expectedRoomChanges = 1;
    row.entry();
    EXPECT_EQ(joined, row.joined);
    // Takes away any rejoin flags left by the row, so the flag set in "rejoin after a move" cannot
    // mark the next row's entry as a rejoin.
    model().room.TakeRejoinFlags();
  }
}

TEST_F(RoomEventsTest, ARejoinKeepsTheListAndAFreshEntryReplacesIt) {
  // Two counted entries are allowed for: the first entry and the fresh one at the end.
  ProgramChatSession().expectedRoomChanges = 2;
  Enter("Linux:1", {{"amy", 0}, {"bob", 0}});
  model().room.AddRejoinFlags(kRejoinKeepList);
  // The kept list merges cat into amy and bob rather than replacing them.
  Enter("Linux:1", {{"cat", 0}});
  EXPECT_EQ(model().users.Names(), (std::vector<std::string>{"amy", "bob", "cat"}));
  Enter("Linux:1", {{"dan", 0}});
  EXPECT_EQ(model().users.Names(), std::vector<std::string>{"dan"});
  // The fresh entry left Linux:1, so Linux:1 becomes the previous room.
  EXPECT_EQ(model().room.Previous(), "Linux:1");
}

TEST_F(RoomEventsTest, HostileListsAreBounded) {
  ProgramChatSession().expectedRoomChanges = 1;
  std::vector<std::string> names;
  std::vector<RoomUser> users;
  names.push_back(std::string(33, 'x'));
  names.push_back("");
  names.push_back("dup");
  names.push_back("DUP");
  // This builds kMaxRoomUsers + 54 names, so the list is cut at kMaxRoomUsers whatever else
  // happens.
  for (int i = 0; i < int(kMaxRoomUsers) + 50; ++i) names.push_back("u" + std::to_string(i));
  for (const std::string& name : names) users.push_back(RoomUser{name, 0});
  Enter("Linux:1", users);
  // The list takes the first kMaxRoomUsers members: the two bad names and the
  // second "dup" took places of their own.
  EXPECT_EQ(model().users.Count(), int(kMaxRoomUsers) - 3);
  // The 33-character name is refused, and the display reports it with its full text.
  EXPECT_FALSE(model().users.Contains(std::string(33, 'x')));
  EXPECT_NE(display_.Text().find("*** Received a really long user name!!-->" + std::string(33, 'x')),
            std::string::npos);
  // A room name of 64 characters is no room: nothing changes.
  display_.Clear();
  // Only "eve" is offered here, so any change to the room or the display would have to come from
  // this entry.
  Enter(std::string(64, 'r'), {{"eve", 0}});
  EXPECT_EQ(display_.Text(), "");
  EXPECT_EQ(CurrentRoom(), "Linux:1");
}

TEST_F(RoomEventsTest, AnEntryWithoutAuthorisationAsksOnTheWindowsThreadOnlyForTheAskedEntry) {
  ConnectedServer server(display_.Window());
  // A join sent through a connected server raises the expected count to 1 and makes Linux:1 the
  // wanted room.
  ASSERT_EQ(graph().joins.Join("Linux:1"), JoinResult::Sent);
  EXPECT_EQ(Expected(), 1);
  // An arrival list into another room crossing the join asks nothing.
  auto questionPosts = [this] {
    size_t count = 0;
    // Counts only the question messages posted to the window; any other posts are ignored.
    for (const TestRecorder::Post& post : recorder_.Posts()) count += post.message == kRoomQuestionMessage;
    return count;
  };
  // The first flag is false: these entries come without authorisation. Because this one is for
  // Perl:1, it does not match the wanted room.
  client().RoomEntered(From(kCategoryEnters),
                       RoomEntryEvent{"Perl:1", "", "", "", "", "", false, false, 2, {{"amy", 0}, {"bob", 0}}});
  EXPECT_EQ(questionPosts(), 0u);
  // The asked-for entry posts the question and goes on with the list.
  client().RoomEntered(From(kCategoryEnters),
                       RoomEntryEvent{"Linux:1", "t", "", "", "", "", false, false, 2, {{"amy", 0}, {"bob", 0}}});
  ASSERT_EQ(questionPosts(), 1u);
  // The question is only posted here; the session thread never shows the box itself.
  EXPECT_TRUE(surface_.questions.Questions().empty());  // not asked on the session's thread
  EXPECT_EQ(model().users.Names(), (std::vector<std::string>{"amy", "bob"}));
  // A second list of the same entry does not ask again.
  client().RoomEntered(From(kCategoryEnters),
                       RoomEntryEvent{"Linux:1", "t", "", "", "", "", false, false, 2, {{"amy", 0}, {"cat", 0}}});
  EXPECT_EQ(questionPosts(), 1u);
  // The window asks; OK completes the entry with what there is.
  SetCurrentRoom("Elsewhere");
  surface_.questions.Answer(platform::Answer::Ok);
  // Stands in for the window thread handling the posted message, answered by the OK queued on the
  // line above.
  client().AskRoomQuestion();
  const auto asked = surface_.questions.Questions();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Linux:1");
  // rfind with position 0 checks that the text starts with this sentence.
  EXPECT_EQ(asked[0].text.rfind("You appear to have arrived in the room.\n", 0), 0u);
  EXPECT_EQ(asked[0].style, unsigned(platform::kAskOkCancel));
  EXPECT_EQ(CurrentRoom(), "Linux:1");
  EXPECT_TRUE(model().room.Authorised());
  // OK completes the entry, so the expected change is used up.
  EXPECT_EQ(Expected(), 0);
  EXPECT_EQ(model().users.Names(), (std::vector<std::string>{"amy", "cat"}));  // the latest list
  // Nothing pending: nothing asked.
  client().AskRoomQuestion();
  // Still one question: the pending question was claimed by the first AskRoomQuestion call.
  EXPECT_EQ(surface_.questions.Questions().size(), 1u);
}

TEST_F(RoomEventsTest, CancellingTheQuestionOnlyMarksTheRoomAuthorised) {
  ConnectedServer server(display_.Window());
  ASSERT_EQ(graph().joins.Join("Perl:1"), JoinResult::Sent);
  client().RoomEntered(From(kCategoryEnters), RoomEntryEvent{"Perl:1", "", "", "", "", "", false, false, 2, {}});
  display_.Clear();
  surface_.questions.Answer(platform::Answer::Cancel);
  client().AskRoomQuestion();
  // Cancel still marks the room authorised, but it does not enter Perl:1: the current room stays
  // the fixture's Linux:1 and no banner is shown.
  EXPECT_TRUE(model().room.Authorised());
  EXPECT_EQ(CurrentRoom(), "Linux:1");
  EXPECT_EQ(display_.Text(), "");
}

// The protocol takes the expected room change off for a refusal and asks for
// a room that is not ready again itself: the session only shows the lines.
TEST_F(RoomEventsTest, RefusalsAreShownAndNeitherCountedNorRetriedAgain) {
  ConnectedServer server(display_.Window());
  ASSERT_EQ(graph().joins.Join("Linux:1"), JoinResult::Sent);
  // A not-ready refusal, code -15, with its final flag true.
  const RoomRefusalEvent notReady{RoomRefusalEvent::Kind::Entry, -15, "*** Room entry to 'Linux:1' failed", true};
  client().RoomRefused(From(kCategoryEnters), notReady);
  EXPECT_EQ(display_.Lines(), std::vector<std::string>{"*** Room entry to 'Linux:1' failed"});
  // The expected count is still the 1 that the join set; the session does not lower it.
  EXPECT_EQ(Expected(), 1);
  display_.Clear();
  client().RoomRefused(From(kCategoryEnters), RoomRefusalEvent{RoomRefusalEvent::Kind::Entry, -33, "*** private", false});
  EXPECT_EQ(display_.Lines(), std::vector<std::string>{"*** private"});
  // The first run after Clear is the refusal line, and it is drawn in the Error style.
  EXPECT_EQ(display_.Runs()[0].format, StyleFormat(LineStyle::Error));
  client().ServiceNotice(From(kCategoryEnters),
                         ServiceNoticeEvent{ServiceNoticeEvent::Kind::RoomFull, "*** The room Club is full", ""});
  EXPECT_EQ(Expected(), 1);
  EXPECT_EQ(display_.Lines().back(), "*** The room Club is full");
  // Only one join reached the server: neither refusal nor the full room sent another.
  EXPECT_EQ(server.YchtJoinsAtClose(), std::vector<std::string>{"Linux:1"});  // only the user's own join
}

TEST_F(RoomEventsTest, AForcedMoveGoesBackToTheWantedRoomWithinTheBudget) {
  ConnectedServer server(display_.Window());
  ProgramChatSession().expectedRoomChanges = 1;
  // Linux:1 becomes the entered room, and the room the forced moves below try to get back to.
  Enter("Linux:1", {{"Tester", 0}});
  display_.Clear();
  const struct {
    const char* name;
    bool notice;
    const char* room;
    std::vector<std::string> lines;
    int rejoinFlags;
  } rows[] = {
      {"moved", true, "Jail:1",
       {"!!!You were room jacked(0) to Jail:1 (Corvelle is bringing you back home)"}, kRejoinKeepList},
      {"moved, notice off", false, "Jail:2", {}, kRejoinKeepList},
      {"own arrival in the current room", true, "linux:1", {"tester * <arrives>  "}, 0},
  };
  // Each row is the user's own name arriving in a room. In another room it counts as a move and
  // sets kRejoinKeepList whether or not a line is shown. "linux:1", the current room in another
  // case, is an ordinary arrival with no flags. TakeRejoinFlags clears the flags between rows.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    graph().roomOptions.moveNotice = row.notice;
    client().Arrival(From(kCategoryEnters), ArrivalEvent{row.room, "tester", 1});
    EXPECT_EQ(display_.Lines(), row.lines);
    EXPECT_EQ(model().room.TakeRejoinFlags(), row.rejoinFlags);
  }
  // Moved again and again: the client stops after the budget.
  graph().roomOptions.moveNotice = false;
  for (int i = 0; i < 3; ++i) client().Arrival(From(kCategoryEnters), ArrivalEvent{"Jail:1", "Tester", 1});
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"tester * <arrives>  ",
                                                         "*** Stopped trying to join Linux:1 after 3 attempts",
                                                         "*** Stopped trying to join Linux:1 after 3 attempts"}));
  EXPECT_EQ(server.YchtJoinsAtClose(), (std::vector<std::string>{"Linux:1", "Linux:1", "Linux:1"}));
}

TEST_F(RoomEventsTest, ArrivalsAndDeparturesKeepTheListAndChooseTheirSounds) {
  // Pal is a buddy, so pal's arrival and departure play different sounds from amy's.
  model().buddies.AddBuddy("Pal", true);
  surface_.sounds.Clear();
  display_.Clear();
  // The rows share one user list: amy is added, pal joins her, three bad names change nothing, and
  // both then leave.
  const struct {
    const char* name;
    std::function<void(ChatClient&)> event;
    std::vector<std::string> users;
    std::vector<std::string> lines;
    std::vector<int> sounds;
  } rows[] = {
      {"arrival", [](ChatClient& c) { c.Arrival(From(kCategoryEnters), ArrivalEvent{"Linux:1", "amy", 1}); },
       {"amy"}, {"amy * <arrives>  "}, {8}},
      {"buddy arrival", [](ChatClient& c) { c.Arrival(From(kCategoryEnters), ArrivalEvent{"Linux:1", "pal", 17}); },
       {"amy", "pal"}, {"pal * <arrives>  "}, {32}},
      {"33 characters", [](ChatClient& c) {
         c.Arrival(From(kCategoryEnters), ArrivalEvent{"Linux:1", std::string(33, 'x'), 1});
       }, {"amy", "pal"}, {}, {}},
      {"control bytes", [](ChatClient& c) {
         c.Arrival(From(kCategoryEnters), ArrivalEvent{"Linux:1", "ev\r\nil", 1});
       }, {"amy", "pal"}, {}, {}},
      {"empty name", [](ChatClient& c) { c.Arrival(From(kCategoryEnters), ArrivalEvent{"Linux:1", "", 1}); },
       {"amy", "pal"}, {}, {}},
      {"departure", [](ChatClient& c) { c.Departure(From(kCategoryLeaves), DepartureEvent{"Linux:1", "AMY"}); },
       {"pal"}, {"AMY * <leaves the room>  "}, {9}},
      {"buddy departure", [](ChatClient& c) { c.Departure(From(kCategoryLeaves), DepartureEvent{"Linux:1", "pal"}); },
       {}, {"pal * <leaves the room>  "}, {33}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    surface_.sounds.Clear();
    row.event(client());
    EXPECT_EQ(model().users.Names(), row.users);
    EXPECT_EQ(display_.Lines(), row.lines);
    EXPECT_EQ(surface_.sounds.Played(), row.sounds);
  }
  EXPECT_EQ(model().users.Record("amy"), std::nullopt);
  // Each of the three refused arrivals adds 40 bytes, the packet size that From gives here. The
  // empty name counts like the long one and the one with control bytes.
  EXPECT_EQ(client().FilteredBytes(), 3u * 40u);  // the three bad names
}

TEST_F(RoomEventsTest, TheUsersOwnDepartureEndsTheRoomsAuthorisation) {
  ProgramChatSession().expectedRoomChanges = 1;
  Enter("Linux:1", {{"Tester", 0}});
  // The user's own name in another case still counts as the user leaving.
  client().Departure(From(kCategoryLeaves), DepartureEvent{"Linux:1", "TESTER"});
  EXPECT_FALSE(model().room.Authorised());
}

TEST_F(RoomEventsTest, AwayNoticesMarkTheUserList) {
  client().Arrival(From(kCategoryEnters), ArrivalEvent{"Linux:1", "amy", 1});
  // amy's record is kept between rows, so each row's state replaces the one before.
  const struct {
    int code;
    const char* message;
    int state;
    std::string line;
    int sound;
  } rows[] = {
      {6, "", 6, "amy * is away (On the Phone)", 10},
      {10, "fishing", 10, "amy * is away fishing", 10},
      {12, "gone", 10, "amy * is away gone", 10},
      {-3, "", 10, "amy * is away (away)", 10},
      {0, "", 0, "amy * is back", 11},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    display_.Clear();
    surface_.sounds.Clear();
    client().AwayStatus(From(kCategoryAway), AwayEvent{"amy", row.code, row.message});
    EXPECT_EQ(model().users.Record("amy")->awayState, row.state);
    EXPECT_EQ(display_.Lines(), std::vector<std::string>{row.line});
    EXPECT_EQ(surface_.sounds.Played(), std::vector<int>{row.sound});
  }
}

// One event plays one sound. If any buddy in it comes online, the online sound wins over any
// number leaving.
TEST_F(RoomEventsTest, BuddyPresenceKeepsTheBuddyListAndChoosesOneSoundByBits) {
  const struct {
    const char* name;
    std::vector<BuddyPresence> buddies;
    std::vector<std::string> lines;
    std::vector<int> sounds;
  } rows[] = {
      {"one on", {{"pal", 1, kPresenceChat}}, {"pal * <buddy> is in chat."}, {kSoundBuddyOnline}},
      {"one leaves", {{"pal", 0, kPresenceChat}}, {"pal * <buddy> leaves chat."}, {kSoundBuddyOffline}},
      {"two leave: still the offline sound",
       {{"pal", 0, kPresenceChat}, {"kit", 0, kPresencePager}},
       {"pal * <buddy> leaves chat.", "kit * <buddy> leaves pager."}, {kSoundBuddyOffline}},
      {"one on, one leaves: online wins",
       {{"kit", 0, kPresenceGames}, {"pal", 2, kPresenceGames | kPresencePager}},
       {"kit * <buddy> leaves games.", "pal * <buddy> is in games and on pager."}, {kSoundBuddyOnline}},
      {"hostile names are skipped",
       {{std::string(33, 'b'), 1, kPresenceChat}, {"", 1, kPresenceChat}, {"a\x01" "b", 1, kPresenceChat}}, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    display_.Clear();
    surface_.sounds.Clear();
    client().BuddyStatus(From(kCategoryBuddy), BuddyStatusEvent{row.buddies});
    EXPECT_EQ(display_.Lines(), row.lines);
    EXPECT_EQ(surface_.sounds.Played(), row.sounds);
  }
  // Only pal and kit were added, in the order they first appeared; the hostile names never entered
  // the list.
  std::vector<std::string> names;
  for (const StringEntry& entry : model().buddies.Buddies()) names.push_back(entry.key);
  EXPECT_EQ(names, (std::vector<std::string>{"pal", "kit"}));
  // After the fourth row, pal's presence bits hold the messenger bit as well as the games and
  // pager bits that were sent.
  EXPECT_EQ(model().buddies.Find("pal")->flags & kPresenceBits, kPresenceGames | kPresencePager | kPresenceMessenger);
}

TEST_F(RoomEventsTest, SessionMomentsResetTheRoom) {
  ProgramChatSession().expectedRoomChanges = 1;
  Enter("Linux:1", {{"amy", 0}});
  // The end of receiving ends the authorisation only; Ended clears the rest.
  client().SessionMoment(SessionEvent::ReceiveEnded);
  EXPECT_FALSE(model().room.Authorised());
  client().SessionMoment(SessionEvent::Ended);
  EXPECT_FALSE(model().room.InRoom());
  EXPECT_EQ(model().users.Count(), 0);
  // The current room survives the session's end, ready for the join after the next login.
  EXPECT_EQ(CurrentRoom(), "Linux:1");
}

TEST_F(RoomEventsTest, TheWindowReadsTheListsWhileTheSessionChangesThem) {
  // The session thread enters, fills, adds, removes and talks while the
  // user-interface thread draws the lists, asks for rooms and reads the state.
  std::atomic<bool> done{false};
  // Each round ends with the list holding bob and that round's arrival: the entry sets amy and
  // bob, the arrival adds u<round>, and amy's departure removes her.
  std::thread session([&] {
    for (int round = 0; round < 200; ++round) {
      ProgramChatSession().expectedRoomChanges = 1;
      Enter("Linux:1", {{"amy", 0}, {"bob", 16}});
      client().Arrival(From(kCategoryEnters), ArrivalEvent{"Linux:1", "u" + std::to_string(round), 1});
      client().RoomText(From(kCategoryText), RoomTextEvent{"amy", "Linux:1", "hello", "", false});
      client().AwayStatus(From(kCategoryAway), AwayEvent{"bob", 2, ""});
      client().BuddyStatus(From(kCategoryBuddy), BuddyStatusEvent{{{"pal", round % 2, kPresenceChat}}});
      client().Departure(From(kCategoryLeaves), DepartureEvent{"Linux:1", "amy"});
    }
    done = true;
  });
  size_t seen = 0;
  // Reads the lists and room state without stopping until the session thread finishes all 200
  // rounds.
  while (!done) {
    seen += model().users.Snapshot().rows.size() + model().buddies.Shown().size() +
            client().recentNames().Names().size() + model().room.Wanted().size();
    // There is no ConnectedServer here, so the join only records the wanted room and races with
    // the entries on the other thread.
    graph().joins.Join("Linux:1");  // not connected: the room is only wanted
    model().room.InRoom();
  }
  session.join();
  EXPECT_GT(seen, 0u);
  // The last round's list: the entry's two, the arrival, less the departure.
  EXPECT_EQ(model().users.Names(), (std::vector<std::string>{"bob", "u199"}));
  // bob keeps the away state 2 that the last round set.
  EXPECT_EQ(model().users.Record("bob")->awayState, 2);
}

}  // namespace
