// The web login against the local chat service: by GET and by POST, with the
// right and the wrong password and an unknown account, a garbage reply, the
// account lists, and the cookie carried into the chat login. Every request is
// compared byte for byte with what the service received.
// with_login_service.py starts the service around each test.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/connection_slots.h"
#include "platform/clock.h"
#include "protocol/chat_session.h"
#include "protocol/http_client.h"
#include "protocol/identities.h"
#include "protocol/login.h"
#include "protocol/session_thread.h"
#include "net/workers.h"
#include "session/program_graph.h"
#include "tests/integration/chat/service_control.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/tcp_test_server.h"
#include "tests/support/test_surface.h"

namespace {

constexpr int kWaitMs = 15000;

int EnvPort(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

class LiveLogin : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    httpPort_ = EnvPort("CRV_LOGIN_HTTP_PORT");
    ASSERT_NE(httpPort_, 0) << "run through tests/integration/login/with_login_service.py (ctest does)";
    library_ = std::make_unique<SocketLibraryForTest>();
    control_ = std::make_unique<ServiceControl>(static_cast<uint16_t>(EnvPort("CRV_LOGIN_CONTROL_PORT")));
    ASSERT_TRUE(control_->Connected());
    platform::SetPostSink([this](platform::Window, unsigned message, uintptr_t w, intptr_t) {
      std::lock_guard<std::mutex> lock(lock_);
      posts_.push_back({message, static_cast<unsigned>(w)});
      return true;
    });
    WriteIniString("Options", "BuddyServer", Host().c_str());
    SetChatName("demo");
    ProgramIdentities().Clear();
    // The program's graph takes the login's lists, as in the program.
    graph_ = ProgramGraph::Build(surface_.For(display_.Window()));
    lostAtStart_ = LostNotices();
  }
  void TearDown() override {
    EXPECT_EQ(LostNotices(), lostAtStart_) << "a notice of the network or protocol layer found no receiver";
    platform::SetPostSink({});
    graph_.reset();
    ProgramIdentities().Clear();
    control_.reset();
    library_.reset();
    AppTest::TearDown();
  }

  std::string Host() const { return "127.0.0.1:" + std::to_string(httpPort_); }

  LoginRequest Request(const std::string& name, const std::string& password, bool post) {
    LoginRequest request;
    request.window = display_.Window();
    request.host = {"127.0.0.1", httpPort_};
    request.name = name;
    request.password = password;
    request.post = post;
    return request;
  }

  // Every byte the client sent on the connection of the next HTTP request for
  // `path` since the mark: the request and what followed it (its trailer).
  std::string Received(const std::string& path) {
    std::string record = control_->Wait(kWaitMs, "dir=in kind=request proto=http path=" + path + Since());
    EXPECT_NE(record, "") << "no request for " << path;
    std::string trailer = control_->Wait(1000, "kind=trailer client=" + RecordString(record, "conn") + Since());
    return RecordBytes(record) + RecordBytes(trailer);
  }
  std::string Since() const { return " since=" + std::to_string(mark_); }

  // The login request exactly as the program must send it.
  std::string ExpectedLogin(const std::string& name, const std::string& password, bool post) {
    const ServiceHost host{"127.0.0.1", httpPort_};
    return BuildHttpRequest(LoginHttpRequest(name, password, post), host, CurrentHttpContext(host));
  }

  bool Shows(const std::string& line) const {
    for (const std::string& shown : display_.Lines())
      if (shown == line) return true;
    return false;
  }

  int httpPort_ = 0;
  int mark_ = 0;
  std::unique_ptr<SocketLibraryForTest> library_;
  std::unique_ptr<ServiceControl> control_;
  MemoryDisplay display_;
  ScriptedAnswers answers_;  // the fallback question is answered No
  TestSurface surface_;
  std::shared_ptr<ProgramGraph> graph_;
  uint64_t lostAtStart_ = 0;
  std::mutex lock_;
  std::vector<std::pair<unsigned, unsigned>> posts_;
};

TEST_F(LiveLogin, RightPasswordByGetAndByPost) {
  for (bool post : {false, true}) {
    SCOPED_TRACE(post ? "POST" : "GET");
    mark_ = control_->Mark();
    ASSERT_EQ(RunLogin(Request("demo", "demo", post)), kLoginOk) << ::testing::PrintToString(display_.Lines());
    EXPECT_EQ(Hex(Received("/config/login")), Hex(ExpectedLogin("demo", "demo", post)));
    ASSERT_NE(control_->Wait(kWaitMs, "kind=web-login" + Since()), "");
    // The cookie the service set: its two cookies, each up to its attributes.
    const std::string cookie = LoginCookie();
    EXPECT_EQ(cookie.rfind("Y=v=1&n=", 0), 0u) << cookie;
    EXPECT_NE(cookie.find("&l=demo&p=m2l0e8x0000&"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("; T=z="), std::string::npos) << cookie;
    EXPECT_EQ(cookie.find("expires"), std::string::npos) << cookie;
    EXPECT_EQ(ReadIniString("Options", "AuthHost", ""), "127.0.0.1");
    EXPECT_EQ(ReadIniInt("Options", "AuthPort", 0), httpPort_);
    // Its "p" ends in 0000: the account lists follow at once, with the cookie and the Chat ID.
    HttpRequest lists;
    lists.path = "/config/get_buddylist?.src=bl";
    lists.cookie = cookie + "; CHT=chid=demo&face=";
    const ServiceHost host{"127.0.0.1", httpPort_};
    EXPECT_EQ(Hex(Received("/config/get_buddylist")), Hex(BuildHttpRequest(lists, host, CurrentHttpContext(host))));
    EXPECT_EQ(ProgramChatSession().accountLogin(), "demo");
  }
  EXPECT_EQ(ProgramIdentities().Names(), (std::vector<std::string>{"demo", "demo_2"}));
  // The account's ignore list and buddy list are the program's now.
  EXPECT_TRUE(graph_->filters.IsIgnored("spam_o_matic"));
  const std::vector<StringEntry> buddies = graph_->model.buddies.Buddies();
  ASSERT_GE(buddies.size(), 4u);
  EXPECT_EQ(buddies[0].key + ":" + buddies[0].value, "sunny_dee:Friends");
  EXPECT_EQ(buddies[2].key + ":" + buddies[2].value, "nightowl:Chat Pals");
  EXPECT_EQ(buddies[0].flags & 0x8000u, 0x8000u);
  std::lock_guard<std::mutex> lock(lock_);
  ASSERT_FALSE(posts_.empty());
  EXPECT_EQ(posts_.back(), std::make_pair(kWindowCommandMessage, kCommandChat));  // the Chat panel opens
}

TEST_F(LiveLogin, WrongPasswordAndUnknownAccountAreNamePasswordErrors) {
  const struct {
    const char* name;
    const char* password;
    bool post;
  } rows[] = {{"demo", "wrong", false}, {"demo", "wrong", true}, {"nobody_here", "demo", true}};
  WriteIniString("Options", "Cookie", "Y=stored");
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.name) + (row.post ? " POST" : " GET"));
    display_.Clear();
    mark_ = control_->Mark();
    EXPECT_EQ(RunLogin(Request(row.name, row.password, row.post)), kLoginRejected);
    EXPECT_EQ(Hex(Received("/config/login")), Hex(ExpectedLogin(row.name, row.password, row.post)));
    EXPECT_NE(control_->Wait(kWaitMs, "kind=web-login-failed" + Since()), "");
    EXPECT_TRUE(Shows("*** Name/Password error ***")) << ::testing::PrintToString(display_.Lines());
    EXPECT_EQ(LoginCookie(), "");
    EXPECT_EQ(ReadIniString("Options", "Cookie", ""), "Y=stored");
    EXPECT_EQ(control_->Count("path=/config/get_buddylist" + Since()), 0);
  }
}

TEST_F(LiveLogin, AGarbageReplyEndsTheLoginWithAClearMessage) {
  ASSERT_EQ(control_->Command("http-reply /config/login " + Hex("\x15\x03\x01\x00\x02garbage") + " 1"), "OK");
  EXPECT_EQ(RunLogin(Request("demo", "demo", true)), kLoginFailed);
  EXPECT_TRUE(Shows("*** Authenticate received an incomplete header.")) << ::testing::PrintToString(display_.Lines());
  ASSERT_EQ(answers_.Questions().size(), 1u);
  EXPECT_EQ(answers_.Questions()[0].text,
            "Connection to the AUTHENTICATION server failed.\nDo you want to try all the other Yahoo servers?");
  EXPECT_EQ(LoginCookie(), "");
}

TEST_F(LiveLogin, AServerErrorLineIsShownAsItCame) {
  ASSERT_EQ(control_->Command("set login_error Service%20closed%20for%20repairs"), "OK");
  EXPECT_EQ(RunLogin(Request("demo", "demo", false)), kLoginFailed);
  EXPECT_TRUE(Shows("127.0.0.1: ERROR: Service closed for repairs")) << ::testing::PrintToString(display_.Lines());
  ASSERT_EQ(control_->Command("unset login_error"), "OK");
}

TEST_F(LiveLogin, AccountListsWithAStaleCookieEmptyIt) {
  SetLoginCookie("Y=v=1&n=stale; T=z=stale");
  mark_ = control_->Mark();
  FetchAccountLists(display_.Window(), false);
  HttpRequest lists;
  lists.path = "/config/get_buddylist?.src=bl";
  lists.cookie = "Y=v=1&n=stale; T=z=stale; CHT=chid=demo&face=";
  const ServiceHost host{"127.0.0.1", httpPort_};
  EXPECT_EQ(Hex(Received("/config/get_buddylist")), Hex(BuildHttpRequest(lists, host, CurrentHttpContext(host))));
  EXPECT_TRUE(Shows("127.0.0.1: ERROR: Invalid cookie, please log in again"))
      << ::testing::PrintToString(display_.Lines());
  EXPECT_EQ(LoginCookie(), "");
}

TEST_F(LiveLogin, TheCookieOpensTheChat) {
  // A Chat ID of this run alone, so that no other session holds its mutex.
  const std::string name = "crv" + std::to_string(platform::UnixNow() % 1000000) + "l" + std::to_string(platform::TickMs() % 100000);
  ASSERT_EQ(control_->Command("identity demo " + name), "OK");
  ASSERT_EQ(RunLogin(Request("demo", "demo", true)), kLoginOk);
  std::atomic<bool> ended{false};
  auto endings = graph_->client.moments().Subscribe([&](SessionEvent e) {
    if (e == SessionEvent::Ended) ended = true;
  });
  AttachConnectionSlots(display_.Window());
  SetChatName(name);
  App().chatServer = "127.0.0.1";
  App().options.Port = EnvPort("CRV_LOGIN_YCHT_PORT");
  ScriptedAnswers yes({platform::Answer::Yes});  // 127.0.0.1 is outside the service's domain
  mark_ = control_->Mark();
  ChatSessionSetup setup;
  setup.window = display_.Window();
  setup.events = &graph_->client;
  ASSERT_EQ(StartChat(setup), StartChatResult::Started);
  EXPECT_NE(control_->Wait(kWaitMs, "kind=login client=" + name + Since()), "")
      << ::testing::PrintToString(display_.Lines());
  CloseWindowConnection(display_.Window());
  EXPECT_TRUE(WaitUntil([&] { return ended.load(); }, kWaitMs));
  // The session thread writes its last line after the end: the graph it writes to outlives it.
  EXPECT_TRUE(WaitUntil([] { return RunningWorkers() == 0; }, kWaitMs));
  DetachConnectionSlots(display_.Window());
}

}  // namespace
