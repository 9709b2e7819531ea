// Starting a chat session: the checks before the thread, and the small rules
// the session thread follows.
#include <cstring>
#include <filesystem>
#include <string>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "platform/threads.h"
#include "protocol/crash_dump.h"
#include "protocol/session_thread.h"
#include "platform/files.h"
#include "tests/support/scripted_answers.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

TEST(SessionRules, ServiceHostsAreTheDomainAndHostsInsideIt) {
  const struct {
    const char* host;
    bool inside;
  } rows[] = {
      {"yahoo.com", true},         {"cs.chat.yahoo.com", true}, {"SCS.MSG.YAHOO.COM", true},
      {"notyahoo.com", false},     {"yahoo.com.evil.net", false}, {"127.0.0.1", false},
      {"", false},                 {".yahoo.com", true},
  };
  for (const auto& row : rows) EXPECT_EQ(IsServiceHost(row.host), row.inside) << row.host;
}

TEST(SessionRules, ChatCookieStartsAtY) {
  EXPECT_EQ(ChatLoginCookie("B=xyz; Y=v=1&n=abc; T=z=1"), "Y=v=1&n=abc; T=z=1");
  EXPECT_EQ(ChatLoginCookie("T=z=1; B=2"), "T=z=1; B=2");
  EXPECT_EQ(ChatLoginCookie(""), "");
}

TEST(SessionRules, AtMostTwoServerRequestedReconnectsInARow) {
  int count = 0;
  std::vector<int> seen;
  for (bool requested : {true, true, true, true, false, true}) {
    count = NextReconnectCount(count, requested);
    seen.push_back(count);
  }
  // Requests 1 and 2 reconnect, the third ends the session (0), a later one starts again.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 0, 1}));
}

class SessionStart : public ProtocolTest {
 protected:
  ChatSessionSetup SessionSetup() {
    ChatSessionSetup setup;
    setup.window = display_.Window();
    setup.session = &session_;
    setup.events = &events_;
    return setup;
  }
};

TEST_F(SessionStart, RefusesWithoutCookie) {
  ScriptedAnswers answers;
  App().cookie.Clear();
  EXPECT_EQ(StartChat(SessionSetup()), StartChatResult::NoCookie);
  EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(SessionStart, RefusesASecondSessionOfTheSameChatIdInAnySpelling) {
  ScriptedAnswers answers;
  App().cookie = "Y=v=1";
  EXPECT_EQ(SessionMutexName("Only_Once_4711"), "Corvelle:only_once_4711");
  platform::NamedMutex held;
  ASSERT_TRUE(held.Create(SessionMutexName("only_once_4711")));
  for (const char* spelling : {"only_once_4711", "Only_Once_4711", "ONLY_ONCE_4711"}) {
    SCOPED_TRACE(spelling);
    display_.Clear();
    SetChatName(spelling);
    EXPECT_EQ(StartChat(SessionSetup()), StartChatResult::AlreadyActive);
    EXPECT_EQ(display_.Lines(), std::vector<std::string>{std::string("*** A ") + spelling +
                                                         " session is already active, choose a different Chat ID"});
  }
  EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(SessionStart, AsksBeforeSendingTheNameOutsideTheService) {
  ScriptedAnswers answers({platform::Answer::No});
  App().cookie = "Y=v=1";
  SetChatName("asks_first_4712");
  App().chatServer = "chat.example.net";
  EXPECT_EQ(StartChat(SessionSetup()), StartChatResult::NotConfirmed);
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_EQ(answers.Questions()[0].title, "chat.example.net");
  EXPECT_EQ(answers.Questions()[0].text,
            "Your connection info specifys a NON YAHOO server\nDo you really want to send your name and password\n"
            "to a non Yahoo server?");
  EXPECT_EQ(answers.Questions()[0].style & 0xF, platform::kAskYesNo);
}

class CrashDump : public ProtocolTest {
 protected:
  void SetUp() override {
    ProtocolTest::SetUp();
    saved_ = platform::CurrentDir();
    ASSERT_TRUE(platform::SetCurrentDir(dir_.Path()));
    std::memset(&packet_, 0, sizeof packet_);
    packet_.type = 0x41;
    packet_.length = 5;
    std::memcpy(packet_.payload, "crash", 5);
  }
  void TearDown() override {
    platform::SetCurrentDir(saved_);
    ProtocolTest::TearDown();
  }
  std::string saved_;
  ChatPacket packet_;
};

TEST_F(CrashDump, YesWritesTheWholeRecord) {
  ScriptedAnswers answers({platform::Answer::Yes});
  OfferCrashDump(packet_);
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_EQ(answers.Questions()[0].text, "Select YES to dump recent packets to 'YCRASH.LOG' ,select NO to quit");
  EXPECT_EQ(answers.Questions()[0].title, "Corvelle Exception");
  EXPECT_EQ(answers.Questions()[0].style, unsigned(platform::kAskYesNo | platform::kAskSystemModal));
  std::string dump = dir_.Read("YCRASH.LOG");
  ASSERT_EQ(dump.size(), 2048u);
  EXPECT_EQ(std::memcmp(dump.data(), &packet_, 2048), 0);
}

TEST_F(CrashDump, NoWritesNothing) {
  ScriptedAnswers answers({platform::Answer::No});
  OfferCrashDump(packet_);
  EXPECT_FALSE(platform::FileExists(dir_.File("YCRASH.LOG")));
}

TEST_F(CrashDump, SaysWhenTheFileCannotBeWritten) {
  // A folder of that name stands where the file would go.
  std::filesystem::create_directory(dir_.File("YCRASH.LOG"));
  dir_.Write("YCRASH.LOG/keep", "x");
  ScriptedAnswers answers({platform::Answer::Yes});
  OfferCrashDump(packet_);
  EXPECT_EQ(answers.Titles(), (std::vector<std::string>{"Corvelle Exception", "Error"}));
  EXPECT_EQ(answers.Questions().back().text, "File write failed");
}

}  // namespace
