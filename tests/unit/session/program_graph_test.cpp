// The program's own graph, built by the program's build function, doing what
// the program does with nothing wired by the test: the login's lists, every
// join through the wanted room, the service's buddy list, the spam settings
// the chat stream follows, what invitations and private messages pass, the
// recent names, the selected user in the spam words, and where sounds go.
#include <fstream>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/sound_events.h"
#include "net/workers.h"
#include "platform/clock.h"
#include "protocol/login.h"
#include "protocol/login_window.h"
#include "session/chat_sounds.h"
#include "session/private_text.h"
#include "session/user_record.h"
#include "tests/support/chat_wire.h"
#include "tests/unit/session/connected_server.h"
#include "tests/unit/session/session_fixture.h"

namespace {

class ProgramGraphTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    SetChatName("Tester");
    SetCurrentRoom("Chat Central:1");
  }
  void TearDown() override {
    platform::SetTestClock(nullptr);
    SessionTest::TearDown();
  }

  // The settings file gets `lines` in [Spam], and a new graph reads them.
  void SpamSettingsAre(const std::string& lines) {
    WriteIni("[Spam]\n" + lines);
    Rebuild();
  }
  // An entry into `room` with its properties, as the protocol delivers it
  // after a join the user asked for.
  void Enter(std::string_view room, std::vector<RoomUser> users = {}) {
    client().RoomEntered(From(kCategoryEnters),
                         RoomEntryEvent{room, "", "1600043", "7", "", "0", true, false, int(users.size()), users});
  }
  void Say(std::string_view user, std::string_view text) {
    client().RoomText(From(kCategoryText), RoomTextEvent{user, "Chat Central:1", text, "", false});
  }
  bool Shows(const std::string& text) const { return display_.Text().find(text) != std::string::npos; }
  // The private texts posted to the window (a private message popping up).
  std::vector<std::string> PoppedUp() {
    std::vector<std::string> texts;
    for (const TestRecorder::Post& post : recorder_.Posts())
      if (post.message == kPrivateTextMessage)
        if (auto text = TakePrivateTextBlock(reinterpret_cast<void*>(post.lParam)))
          texts.push_back(text->sender + ": " + text->text);
    return texts;
  }
  void Tick(uint32_t ms) {
    clock_.tickMs = ms;
    platform::SetTestClock(&clock_);
  }

  platform::TestClock clock_{100000, 1765541040};
};

// A login through the graph's outlets: the account's ignore list hides its
// users, the service's buddies replace the last account's, the buddy file is
// read again, the buddy window's title follows, and the window shows the
// connection state while the login waits.
TEST_F(ProgramGraphTest, TheLoginsListsReachTheGraph) {
  SocketLibraryForTest sockets;
  // The buddies of an account logged in before, and the local buddy file.
  model().buddies.AddAccountGroup("Friends:old_pal");
  { std::ofstream(CompanionIniPath("buddy"), std::ios::binary) << "[buddy]\r\n0=local_pal\r\n\r\n"; }
  std::atomic<int> stateWhileWaiting{-1};
  TestTcpServer login([&](TestTcpServer::Peer& peer) {
    const std::string header = peer.ReadUntil("\r\n\r\n");
    const size_t length = header.find("Content-Length: ");
    peer.Read(length == std::string::npos ? 2 : std::stoul(header.substr(length + 16)));
    stateWhileWaiting = ProgramChatSession().connectionState.load();
    peer.Send("HTTP/1.0 200 OK\r\nSet-Cookie: Y=v=1&p=m2l0e8x0000\r\n\r\nOK\r\nLogin=tester\r\n");
  });
  TestTcpServer lists([](TestTcpServer::Peer& peer) {
    peer.ReadUntil("\r\n\r\n");
    peer.Send("HTTP/1.0 200 OK\r\n\r\nBEGIN IGNORELIST\r\nspam_o_matic\r\nEND IGNORELIST\r\n"
              "BEGIN BUDDYLIST\r\nFriends:new_pal\r\nEND BUDDYLIST\r\n");
  });
  WriteIniString("Options", "BuddyServer", ("127.0.0.1:" + std::to_string(lists.Port())).c_str());
  std::vector<std::string> titles;
  auto retitle = graph().buddyTitles().Subscribe([&](std::string_view title) { titles.emplace_back(title); });
  LoginRequest request;
  request.window = display_.Window();
  request.host = {"127.0.0.1", login.Port()};
  request.name = "tester";
  request.password = "secret";
  ASSERT_EQ(RunLogin(request), kLoginOk) << ::testing::PrintToString(display_.Lines());

  EXPECT_EQ(stateWhileWaiting.load(), static_cast<int>(LoginWindowState::Waiting));
  EXPECT_EQ(ProgramChatSession().connectionState.load(), static_cast<int>(LoginWindowState::Idle));
  std::vector<std::string> buddies;
  for (const StringEntry& buddy : model().buddies.Buddies()) buddies.push_back(buddy.key + ":" + buddy.value);
  EXPECT_EQ(buddies, (std::vector<std::string>{"new_pal:Friends", "local_pal:-local-"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"Tester's Buddys", "Tester's Buddys"}));
  // The ignored user is kept out of the room and its lines are hidden.
  EXPECT_TRUE(graph().filters.IsIgnored("spam_o_matic"));
  model().users.EnterRoom({{"spam_o_matic"}, {"amy"}});
  EXPECT_EQ(model().users.Names(), std::vector<std::string>{"amy"});
  display_.Clear();
  Say("spam_o_matic", "buy my stuff");
  EXPECT_EQ(display_.Text(), "");
}

// Every join records the room the user wants: the join after a login, a
// second join (whose entry may come without its authorisation, and then asks
// the user), and the join after a reconnect, which goes to the wanted room,
// not to the room the user was in.
TEST_F(ProgramGraphTest, EveryJoinRecordsTheWantedRoom) {
  std::vector<std::string> firstJoins;
  {
    ConnectedServer server(display_.Window());
    client().SessionMoment(SessionEvent::ReceiveStarting);
    App().chatPassword = "Strong1Password";
    graph().joins.JoinAfterLogin();
    Enter("Chat Central:1", {{"Tester", 0}, {"amy", 0}});
    EXPECT_EQ(ProgramChatSession().expectedRoomChanges.load(), 0);

    // A second join whose list comes without the room's properties.
    ASSERT_EQ(graph().joins.Join("Linux"), JoinResult::Sent);
    client().RoomEntered(From(kCategoryEnters),
                         RoomEntryEvent{"Linux:1", "", "", "", "", "", false, false, 2, {{"Tester", 0}, {"penguin", 0}}});
    bool asked = false;
    for (const TestRecorder::Post& post : recorder_.Posts()) asked |= post.message == kRoomQuestionMessage;
    ASSERT_TRUE(asked) << "the second join's entry asks";
    surface_.questions.Answer(platform::Answer::Ok);
    client().AskRoomQuestion();
    EXPECT_EQ(CurrentRoom(), "Linux:1");  // its users are the users of the new room
    EXPECT_EQ(model().users.Names(), (std::vector<std::string>{"penguin", "Tester"}));
    EXPECT_EQ(model().room.Previous(), "Chat Central:1");
    EXPECT_EQ(ProgramChatSession().expectedRoomChanges.load(), 0);

    // A third join; the connection drops before its entry.
    ASSERT_EQ(graph().joins.Join("Perl"), JoinResult::Sent);
    firstJoins = server.YchtJoinsAtClose();
  }
  EXPECT_EQ(firstJoins, (std::vector<std::string>{"Chat Central:1", "Linux", "Perl"}));
  client().SessionMoment(SessionEvent::Ended);

  // The reconnect's login joins the wanted room.
  ConnectedServer again(display_.Window());
  client().SessionMoment(SessionEvent::ReceiveStarting);
  graph().joins.JoinAfterLogin();
  EXPECT_EQ(again.YchtJoinsAtClose(), std::vector<std::string>{"Perl"});
}

// Deleting a buddy reaches the service's buddy list: in YMSG the remove-buddy
// request on the chat connection, in YCHT the account host's buddy form.
TEST_F(ProgramGraphTest, DeletingABuddyReachesTheService) {
  model().buddies.AddAccountGroup("Friends:old_pal,other_pal");
  {
    App().options.Port = 5050;  // YMSG
    ConnectedServer server(display_.Window(), Protocol::Ymsg);
    ASSERT_TRUE(model().buddies.DeleteBuddy("old_pal"));
    const std::string sent = server.SentAtClose();
    ASSERT_GE(sent.size(), 20u);
    EXPECT_EQ(sent.substr(0, 4), "YMSG");
    EXPECT_EQ((static_cast<unsigned char>(sent[10]) << 8) | static_cast<unsigned char>(sent[11]), 132);
    EXPECT_NE(sent.find(YmsgFields({{"7", "old_pal"}, {"65", "Friends"}})), std::string::npos) << Hex(sent);
  }
  App().options.Port = 8001;  // YCHT
  SocketLibraryForTest sockets;
  TestTcpServer account([](TestTcpServer::Peer& peer) {
    peer.ReadUntil("\r\n\r\n");
    peer.Send("HTTP/1.0 200 OK\r\n\r\ndone");
  });
  WriteIniString("Options", "AccountServer", ("127.0.0.1:" + std::to_string(account.Port())).c_str());
  SetLoginCookie("Y=v=1&p=abc");
  ASSERT_TRUE(model().buddies.DeleteBuddy("other_pal"));
  ASSERT_TRUE(account.WaitServed(1));
  const std::string request = account.Transcripts().at(0);
  EXPECT_EQ(request.rfind("GET /config/set_buddygrp?.done=&.cmd=d&.src=&.bg=Friends&.bdl=other_pal&confirm=1 HTTP/1.0\r\n", 0),
            0u)
      << request;
  EXPECT_NE(request.find("\r\nCookie: Y=v=1&p=abc\r\n"), std::string::npos) << request;
  EXPECT_TRUE(WaitUntil([] { return RunningWorkers() == 0; }));  // the form's worker has ended
}

// [Spam] StripDice keeps the dice of strangers back; [Spam] StripMulti
// decides whether others' line breaks are folded.
TEST_F(ProgramGraphTest, TheSpamSettingsOfDiceAndLineBreaksAreFollowed) {
  const SideTextEvent strangersDice{SideTextEvent::Kind::Dice, "zed", "rolled 1 dice: 6"};
  client().SideText(From(kCategoryDice), strangersDice);
  EXPECT_TRUE(Shows("zed * <dice> rolled 1 dice: 6"));

  SpamSettingsAre("StripDice=1\nStripMulti=0\n");
  model().buddies.AddBuddy("pal", true);
  display_.Clear();
  client().SideText(From(kCategoryDice), strangersDice);
  client().SideText(From(kCategoryDice), SideTextEvent{SideTextEvent::Kind::Dice, "pal", "rolled 1 dice: 2"});
  client().SideText(From(kCategoryDice), SideTextEvent{SideTextEvent::Kind::Dice, "tester", "rolled 1 dice: 3"});
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"pal * <dice> rolled 1 dice: 2", "tester * <dice> rolled 1 dice: 3"}));
  Say("zed", "one\r\ntwo");
  EXPECT_TRUE(Shows("zed : one\r\ntwo\r\n")) << display_.Text();

  SpamSettingsAre("StripMulti=1\n");
  display_.Clear();
  Say("zed", "three\r\nfour");
  EXPECT_EQ(display_.Lines(), std::vector<std::string>{"zed : three four"});
}

// Only the users the user talked with are recent names: room text, private
// messages and invitations, not arrivals, departures or away notices.
TEST_F(ProgramGraphTest, RecentNamesAreTheUsersTalkedWith) {
  App().options.InvBudsOnly = 0;
  client().Arrival(From(kCategoryEnters), ArrivalEvent{"Chat Central:1", "arriver", 1});
  client().AwayStatus(From(kCategoryAway), AwayEvent{"arriver", 2, ""});
  client().Departure(From(kCategoryLeaves), DepartureEvent{"Chat Central:1", "arriver"});
  Say("talker", "hello");
  client().PrivateMessage(From(kCategoryPrivate), PrivateMessageEvent{"whisperer", "Tester", "psst", ""});
  client().Invitation(From(kCategoryInvite), InvitationEvent{"inviter", "Tester", "Linux", "", ""});
  EXPECT_EQ(client().recentNames().Names(), (std::vector<std::string>{"talker", "whisperer", "inviter"}));
}

// Invitations: from buddies only while InvBudsOnly is on, once within the
// repeat test's time, none in quiet mode; the room shown is remembered.
TEST_F(ProgramGraphTest, InvitationsPassTheirTestsAndAreRemembered) {
  model().buddies.AddBuddy("pal", true);
  display_.Clear();
  const InvitationEvent fromStranger{"zed", "Tester", "Spam Room", "", ""};
  client().Invitation(From(kCategoryInvite, 30), fromStranger);
  EXPECT_EQ(display_.Text(), "");
  EXPECT_EQ(client().FilteredBytes(), 30u);
  client().Invitation(From(kCategoryInvite), InvitationEvent{"pal", "Tester", "Linux", "", ""});
  EXPECT_EQ(display_.Lines(), std::vector<std::string>{"pal * <invites> you to Linux"});
  EXPECT_EQ(model().room.LastInvitation(), "Linux");
  EXPECT_EQ(surface_.sounds.Played(), std::vector<int>{kSoundInvitation});

  App().options.InvBudsOnly = 0;
  display_.Clear();
  client().Invitation(From(kCategoryInvite), fromStranger);
  client().Invitation(From(kCategoryInvite), fromStranger);  // a repeat
  EXPECT_EQ(display_.Lines(), std::vector<std::string>{"zed * <invites> you to Spam Room"});
  EXPECT_EQ(model().room.LastInvitation(), "Spam Room");

  graph().modes.quiet = true;
  display_.Clear();
  client().Invitation(From(kCategoryInvite), InvitationEvent{"pal", "Tester", "Perl", "", ""});
  EXPECT_EQ(display_.Text(), "");
  EXPECT_EQ(model().room.LastInvitation(), "Spam Room");
  // A new session ends quiet mode.
  client().SessionMoment(SessionEvent::ReceiveStarting);
  client().Invitation(From(kCategoryInvite), InvitationEvent{"pal", "Tester", "Perl", "", ""});
  EXPECT_EQ(model().room.LastInvitation(), "Perl");
}

// Private messages from strangers pass the repeat test and the word filters;
// right after the user joined a room (NoPm) they do not pop up but are shown
// in the chat display; later they pop up for the window.
TEST_F(ProgramGraphTest, PrivateMessagesPassTheFiltersAndNoPmKeepsThemFromPoppingUp) {
  SpamSettingsAre("Perm=viagra\n");
  Tick(100000);
  Enter("Chat Central:1", {{"Tester", 0}, {"zed", 0}});
  const PrivateMessageEvent hello{"zed", "Tester", "hello there", ""};
  client().PrivateMessage(From(kCategoryPrivate, 25), hello);
  EXPECT_EQ(display_.Lines().back(), "zed : <private> To Tester hello there");
  client().PrivateMessage(From(kCategoryPrivate, 25), hello);  // the same again: a repeat
  client().PrivateMessage(From(kCategoryPrivate, 25), PrivateMessageEvent{"zed", "Tester", "cheap viagra", ""});
  EXPECT_EQ(client().FilteredBytes(), 50u);
  EXPECT_TRUE(PoppedUp().empty());

  Tick(100000 + 16000);  // the first Time (15) seconds in the room have passed
  display_.Clear();
  client().PrivateMessage(From(kCategoryPrivate), PrivateMessageEvent{"zed", "Tester", "are you there?", ""});
  EXPECT_EQ(display_.Text(), "");
  EXPECT_EQ(PoppedUp(), std::vector<std::string>{"zed: are you there?"});
  // A buddy passes the filters; NoPm off lets every message pop up.
  SpamSettingsAre("NoPm=0\nPerm=viagra\n");
  model().buddies.AddBuddy("pal", true);
  recorder_.Clear();
  Enter("Chat Central:1", {{"Tester", 0}});
  client().PrivateMessage(From(kCategoryPrivate), PrivateMessageEvent{"pal", "Tester", "cheap viagra", ""});
  EXPECT_EQ(PoppedUp(), std::vector<std::string>{"pal: cheap viagra"});
}

// The name selected in the user list is "%USER%" of the spam words: a
// newcomer's line naming the selected user is kept back.
TEST_F(ProgramGraphTest, TheSelectedUserIsTheSpamWordsUser) {
  SpamSettingsAre("Words=%USER%\nIgDays=-1\n");
  Tick(100000);
  Enter("Chat Central:1", {{"Tester", 0}, {"bob", 0}});
  Tick(101000);
  client().Arrival(From(kCategoryEnters), ArrivalEvent{"Chat Central:1", "newcomer", 1});
  display_.Clear();
  Say("newcomer", "hi bob, look here");
  EXPECT_TRUE(Shows("hi bob")) << "nobody is selected: the item matches no one";
  graph().SelectUser("bob");
  Say("newcomer", "bob, psst, bob");
  EXPECT_FALSE(Shows("psst"));
}

// The sound events of the chat stream and those raised by the protocol reach
// the receiver the graph was given, while it lives; a graph that goes leaves
// a newer one's receiver in place.
TEST_F(ProgramGraphTest, SoundsGoToTheGraphsReceiver) {
  client().MailNotice(From(kCategoryMail), 2);
  RaiseSoundEvent(kSoundChatBegin);
  EXPECT_EQ(surface_.sounds.Played(), (std::vector<int>{kSoundMail, kSoundChatBegin}));

  TestSurface olderSurface, newerSurface;
  MemoryDisplay olderDisplay, newerDisplay;
  std::shared_ptr<ProgramGraph> older = ProgramGraph::Build(olderSurface.For(olderDisplay.Window()));
  std::shared_ptr<ProgramGraph> newer = ProgramGraph::Build(newerSurface.For(newerDisplay.Window()));
  older.reset();  // the older graph goes, the newer one lives on
  RaiseSoundEvent(kSoundChatEnd);
  EXPECT_EQ(newerSurface.sounds.Played(), std::vector<int>{kSoundChatEnd});
  newer.reset();
  RaiseSoundEvent(kSoundChatClosed);  // nobody takes it any more
  EXPECT_EQ(newerSurface.sounds.Played(), std::vector<int>{kSoundChatEnd});
  EXPECT_TRUE(olderSurface.sounds.Played().empty());
}

}  // namespace
