// The rules of the Login panel, the Chat panel and the account-page dialog:
// the protocol button, what OK saves (also while the session reads it), which
// names and rooms are offered, and the account pages' memory.
#include "ui/login_panel_rules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "protocol/identities.h"
#include "protocol/login_window.h"
#include "protocol/memory_transport.h"
#include "protocol/name_case.h"
#include "protocol/requests.h"
#include "protocol/session_thread.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/recording_events.h"
#include "tests/support/recording_notices.h"

namespace {

class LoginPanelRules : public AppTest {};

// YCHT, YMSG9 and YMSG10 cycle in that order. YCHT has its own 9 servers with ports 8001 and 8002,
// and the YMSG variants have 15 servers with 5050 first. Port 8001 selects YCHT, while 8000 gives
// YMSG, with the second argument choosing YMSG10 over YMSG9.
TEST(ChatPanelRules, TheProtocolButtonCyclesAndThePortDecides) {
  const struct {
    ChatProtocol protocol;
    ChatProtocol next;
    const char* label;
    size_t servers;
    const char* firstPort;
    int port;
  } rows[] = {
      {ChatProtocol::Ycht, ChatProtocol::Ymsg9, "YCHT", 9, "8001", 8001},
      {ChatProtocol::Ymsg9, ChatProtocol::Ymsg10, "YMSG9", 15, "5050", 5050},
      {ChatProtocol::Ymsg10, ChatProtocol::Ycht, "YMSG10", 15, "5050", 5050},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(NextProtocol(row.protocol), row.next);
    EXPECT_STREQ(ProtocolLabel(row.protocol), row.label);
    EXPECT_EQ(ProtocolServers(row.protocol).size(), row.servers);
    EXPECT_EQ(ProtocolPorts(row.protocol).front(), row.firstPort);
    EXPECT_EQ(ProtocolDefaultPort(row.protocol), row.port);
  }
  EXPECT_EQ(ProtocolPorts(ChatProtocol::Ycht), (std::vector<std::string>{"8001", "8002"}));
  EXPECT_EQ(ProtocolOf(8000, false), ChatProtocol::Ymsg9);  // port 8000 typed by hand selects YMSG
  EXPECT_EQ(ProtocolOf(8000, true), ChatProtocol::Ymsg10);
  EXPECT_EQ(ProtocolOf(8001, true), ChatProtocol::Ycht);
}

TEST(AccountPageRules, TheDialogIsSkippedOnlyWithAnAnswerAndBothPasswords) {
  AccountPageMemory memory;
  // A fresh memory has no answer, so the dialog is shown. It is skipped only when an answer with a
  // password is remembered and the login password is non-empty too.
  EXPECT_TRUE(AccountPageNeedsDialog(memory, "pw"));
  memory.answered = true;
  memory.password = "pw";
  EXPECT_FALSE(AccountPageNeedsDialog(memory, "pw"));
  EXPECT_TRUE(AccountPageNeedsDialog(memory, ""));
  memory.password.clear();
  EXPECT_TRUE(AccountPageNeedsDialog(memory, "pw"));
  // The address joins host and port with /config. Login and passwd are form-encoded (a blank
  // becomes +, & becomes %26), and the .done address has ':', '?' and '=' escaped while its
  // slashes stay.
  EXPECT_EQ(AccountPageAddress({"127.0.0.1", 8080}, "my name", "p&w", "http://x/y?a=1"),
            "http://127.0.0.1:8080/config?login=my+name&passwd=p%26w&.done=http%3A//x/y%3Fa%3D1");
}

TEST_F(LoginPanelRules, AccountPageAnswerFillsAnEmptyLoginPassword) {
  AccountPageMemory memory;
  App().chatPassword = "";
  // With an empty login password, the answer's password fills it. A later answer with a different
  // password is not copied but makes the memory ask every time.
  AccountPageAnswered(memory, "demo", "secret", false);
  EXPECT_EQ(App().chatPassword.str(), "secret");
  EXPECT_FALSE(memory.alwaysAsk);
  AccountPageAnswered(memory, "demo", "other", false);  // differs from the login password
  EXPECT_TRUE(memory.alwaysAsk);
  EXPECT_EQ(App().chatPassword.str(), "secret");
}

TEST_F(LoginPanelRules, TheLoginPanelSavesWhatItShould) {
  LoginPanelInput input;
  input.name = "Demo_" + std::string(40, 'x');
  input.password = "pw";
  input.remember = false;
  input.authHost = "127.0.0.1:4711";
  input.post = false;
  WriteIniHidden("Options", "Pass", "old", 3);
  EXPECT_TRUE(SaveLoginPanel(input));
  // The 45-character name is cut to 32.
  EXPECT_EQ(ChatName().size(), 32u);
  // With remember off, saving removes the stored password, so the read falls back to its default.
  EXPECT_EQ(ReadIniString("Options", "Pass", "gone"), "gone");  // not remembered: removed
  EXPECT_EQ(ReadIniInt("Options", "AuthPost", 1), 0);
  // The auth host string is split at the colon into host and port for the login request.
  EXPECT_EQ(LoginRequestFromSettings(nullptr).host, (ServiceHost{"127.0.0.1", 4711}));
  input.remember = true;
  EXPECT_TRUE(SaveLoginPanel(input));
  EXPECT_EQ(MainIni().ReadHiddenText("Options", "Pass", 32), "pw");
  input.password.clear();
  EXPECT_FALSE(SaveLoginPanel(input));
  // Of these three hosts, only login.yahoo.com skips the question.
  EXPECT_TRUE(AskBeforeLoginTo("127.0.0.1:80"));
  EXPECT_TRUE(AskBeforeLoginTo("login.example.net"));
  EXPECT_FALSE(AskBeforeLoginTo("login.yahoo.com"));
}

TEST_F(LoginPanelRules, OnlyAnIdentityIsAChatId) {
  ProgramIdentities().Clear();
  ProgramIdentities().Add("demo");
  RememberNameCase("DeMo");
  // The identity is matched in any case, and an unknown or empty id is refused.
  EXPECT_TRUE(ChatIdAllowed("DEMO"));
  EXPECT_FALSE(ChatIdAllowed("demo2"));
  EXPECT_FALSE(ChatIdAllowed(""));
  // Given a current name, only that spelling is offered. With none, the spelling kept by
  // RememberNameCase is offered.
  EXPECT_EQ(ChatPanelNames("demo"), std::vector<std::string>{"demo"});  // the current spelling, once
  EXPECT_EQ(ChatPanelNames(""), std::vector<std::string>{"DeMo"});
  // Without Room entries the start rooms are the single default. Entries under [Room] numbered
  // from 0 replace it, in order.
  EXPECT_EQ(StartRooms(), std::vector<std::string>{"Chat Central"});
  WriteIniString("Room", "0", "Linux");
  WriteIniString("Room", "1", "Python");
  EXPECT_EQ(StartRooms(), (std::vector<std::string>{"Linux", "Python"}));
  // The identities are cleared again so that later tests start without this one.
  ProgramIdentities().Clear();
}

}  // namespace

namespace {

// The panels rewrite the password and the chat server on the window's thread
// while the session thread answers the login challenge with the one and a
// worker starting the chat reads the other: each reader gets one whole value,
// never part of the old and part of the new (the tsan build also sees that no
// thread reads them unguarded).
TEST_F(LoginPanelRules, SavingThePanelsNeverTearsWhatTheSessionReads) {
  const std::string chatId = "race_" + std::to_string(std::random_device()() % 100000);
  const std::string passwords[] = {"short", std::string(32, 'P')};
  const std::string servers[] = {"chat.example.net", "a-much-longer-name-for-a-chat-server.example.org"};
  const std::string challenge = "ibxUdl7dXTPyLsxPFkThf4Vu";
  MemoryDisplay display;
  RecordingNotices notices{display.Window()};  // answers NO: the chat does not start
  MemoryTransport transport;
  ChatSession session;
  session.FixProtocol(Protocol::Ymsg, false);
  RecordingEvents events;
  ChatConnection connection{display.Window(), transport, session, events};
  SetLoginCookie("Y=v=1");
  // The first loop computes the two correct responses, one per password, against a fixed server.
  // Two distinct entries prove the response depends on the password, so a torn password would show
  // up as a third packet.
  App().chatServer = servers[0];  // what the panels saved before
  std::set<std::string> responses;
  for (const std::string& password : passwords) {
    App().chatPassword = password;
    RespondToChallenge(connection, chatId, challenge);
    responses.insert(transport.SentPackets().back());
  }
  ASSERT_EQ(responses.size(), 2u);

  std::atomic<bool> saved{false};
  // The panel thread saves 200 rounds, alternating the short and long password and server, so
  // readers keep meeting values of both lengths.
  std::thread panels([&] {
    for (int round = 0; round < 200; ++round) {
      LoginPanelInput login;
      login.name = chatId;
      login.password = passwords[round % 2];
      SaveLoginPanel(login);
      ChatPanelInput chat;
      chat.chatId = chatId;
      chat.server = servers[round % 2];
      chat.room = "Linux";
      chat.port = 5050;
      SaveChatPanel(chat);
    }
    saved = true;
  });
  ChatSessionSetup setup;
  setup.window = display.Window();
  setup.session = &session;
  setup.events = &events;
  int torn = 0, rounds = 0;
  // The loop runs once more even when the saver has finished before the first check, so at least
  // one round is always tested.
  while (!saved.load() || rounds == 0) {
    transport.ClearSent();
    RespondToChallenge(connection, chatId, challenge);
    // A packet outside the two known responses means the password was read while it was being
    // rewritten.
    torn += responses.count(transport.SentPackets().back()) == 0;
    // Because the notice answers NO, StartChat stops at the NonServiceServer question, whose
    // subject is the server it read.
    if (StartChat(setup) != StartChatResult::NotConfirmed) {
      ADD_FAILURE() << "the chat started";
      break;
    }
    const std::string asked = notices.Questions().back();
    // The question must name one whole server, the short one or the long one.
    torn += asked != "NonServiceServer subject=" + servers[0] && asked != "NonServiceServer subject=" + servers[1];
    ++rounds;
  }
  panels.join();
  EXPECT_EQ(torn, 0) << "of " << rounds << " rounds";
}

}  // namespace
