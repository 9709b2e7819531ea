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
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// The match ignores case and is bounded by a dot: "notyahoo.com" and "yahoo.com.evil.net" fail, a
// leading dot passes, and an empty host is outside.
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

// The cookie is cut so that it starts at "Y=", keeping everything after it; with no "Y=" it is
// returned unchanged, and empty input stays empty.
TEST(SessionRules, ChatCookieStartsAtY) {
  EXPECT_EQ(ChatLoginCookie("B=xyz; Y=v=1&n=abc; T=z=1"), "Y=v=1&n=abc; T=z=1");
  EXPECT_EQ(ChatLoginCookie("T=z=1; B=2"), "T=z=1; B=2");
  EXPECT_EQ(ChatLoginCookie(""), "");
}

// Trace: requested gives 1, then 2, then a third gives 0, which ends the session; the next request
// gives 1, an unrequested reconnect resets to 0, and the next request counts 1 again.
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
  // Points the session thread at the fixture's window, session and events, so its notices reach
  // notices_.
  ChatSessionSetup SessionSetup() {
    ChatSessionSetup setup;
    setup.window = display_.Window();
    setup.session = &session_;
    setup.events = &events_;
    return setup;
  }
};

// Without a cookie the start is refused before any question or notice.
TEST_F(SessionStart, RefusesWithoutCookie) {
  App().cookie.Clear();
  EXPECT_EQ(StartChat(SessionSetup()), StartChatResult::NoCookie);
  EXPECT_TRUE(notices_.Questions().empty());
  EXPECT_TRUE(notices_.Notices().empty());
}

TEST_F(SessionStart, RefusesASecondSessionOfTheSameChatIdInAnySpelling) {
  App().cookie = "Y=v=1";
  // The mutex name lower-cases the Chat ID after a fixed prefix, which is why one held name blocks
  // every spelling.
  EXPECT_EQ(SessionMutexName("Only_Once_4711"), "Corvelle:only_once_4711");
  platform::NamedMutex held;
  ASSERT_TRUE(held.Create(SessionMutexName("only_once_4711")));
  for (const char* spelling : {"only_once_4711", "Only_Once_4711", "ONLY_ONCE_4711"}) {
    SCOPED_TRACE(spelling);
    SetChatName(spelling);
    EXPECT_EQ(StartChat(SessionSetup()), StartChatResult::AlreadyActive);
    // The notice carries the spelling that was tried, not the lower-cased one.
    EXPECT_EQ(notices_.Take(), std::vector<std::string>{std::string("SessionActive subject=") + spelling});
  }
  EXPECT_TRUE(notices_.Questions().empty());
}

TEST_F(SessionStart, AsksBeforeSendingTheNameOutsideTheService) {
  // The preloaded answer "no" is given to the next question.
  notices_.Answer({false});
  App().cookie = "Y=v=1";
  SetChatName("asks_first_4712");
  // A host outside the service domain, so the user is asked before the name goes out; declining
  // returns NotConfirmed.
  App().chatServer = "chat.example.net";
  EXPECT_EQ(StartChat(SessionSetup()), StartChatResult::NotConfirmed);
  EXPECT_EQ(notices_.Questions(), std::vector<std::string>{"NonServiceServer subject=chat.example.net"});
}

class CrashDump : public ProtocolTest {
 protected:
  // Runs in a temporary folder so YCRASH.LOG lands there; TearDown goes back to the saved folder.
  void SetUp() override {
    ProtocolTest::SetUp();
    saved_ = platform::CurrentDir();
    ASSERT_TRUE(platform::SetCurrentDir(dir_.Path()));
    // Zeroes the whole record, padding included, so the byte comparison of the dump is exact.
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
  notices_.Answer({true});
  OfferCrashDump(display_.Window(), packet_);
  EXPECT_EQ(notices_.Questions(), std::vector<std::string>{"CrashDump"});
  std::string dump = dir_.Read("YCRASH.LOG");
  ASSERT_EQ(dump.size(), 2048u);
  // The file holds the first 2048 bytes of the packet record exactly as they lie in memory.
  EXPECT_EQ(std::memcmp(dump.data(), &packet_, 2048), 0);
}

TEST_F(CrashDump, NoWritesNothing) {
  notices_.Answer({false});
  OfferCrashDump(display_.Window(), packet_);
  EXPECT_FALSE(platform::FileExists(dir_.File("YCRASH.LOG")));
}

TEST_F(CrashDump, SaysWhenTheFileCannotBeWritten) {
  // A folder of that name stands where the file would go.
  std::filesystem::create_directory(dir_.File("YCRASH.LOG"));
  dir_.Write("YCRASH.LOG/keep", "x");
  notices_.Answer({true});
  OfferCrashDump(display_.Window(), packet_);
  EXPECT_EQ(notices_.Questions(), std::vector<std::string>{"CrashDump"});
  // The question is still asked first, and the failure comes as a separate notice.
  EXPECT_EQ(notices_.Notices(), std::vector<std::string>{"CrashDumpWriteFailed"});
}

}  // namespace
