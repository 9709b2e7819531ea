// The shared HTTP/1.0 request form and one login against scripted servers on
// 127.0.0.1: the exact request bytes by GET and by POST, and replies that are
// wrong, empty, garbage, cut off, stalled or too long.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "platform/clock.h"
#include "protocol/http_client.h"
#include "protocol/identities.h"
#include "protocol/login.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/recording_login_outlets.h"
#include "tests/support/recording_notices.h"
#include "tests/support/tcp_test_server.h"
#include "tests/unit/session/held_reply_server.h"

namespace {

// The expected text fixes the header order: the request's client lines come right after the
// request line, Host and the fixed Accept lines follow, the context's agent is written with a
// trailing space, and the cookie is the last header before the blank line.
TEST(HttpRequestForm, LinesInTheirOrder) {
  HttpRequest request;
  request.path = "/c/roomlist/feed.html?.rmcat=1";
  request.clientLines = "Referer: http://x/\r\n";
  request.cookie = "Y=1; T=2";
  HttpRequestContext context{"Agent/1", "", ""};
  EXPECT_EQ(BuildHttpRequest(request, {"rooms.example", 80}, context),
            "GET /c/roomlist/feed.html?.rmcat=1 HTTP/1.0\r\n"
            "Referer: http://x/\r\n"
            "Host: rooms.example\r\n"
            "Accept-Language: en\r\n"
            "Accept: */*\r\n"
            "User-Agent: Agent/1 \r\n"
            "Cache-Control: no-cache\r\n"
            "Connection: close\r\n"
            "Cookie: Y=1; T=2\r\n"
            "\r\n");
}

TEST(HttpRequestForm, PortInTheHostLineAndTheClassicProxy) {
  HttpRequest request;
  request.path = "/x";
  ProxySettings proxy;
  proxy.httpEnab = 3;  // classic HTTP proxy
  proxy.httpHost = "proxy.example";
  proxy.httpPort = 3128;
  proxy.httpUser = "u";
  proxy.httpPass = "p";
  // Called after the user and password are set; the expected Proxy-Authorization line below is a
  // Basic header built from them.
  RebuildProxyAuthHeader(proxy);
  const ServiceHost target{"127.0.0.1", 8080};
  std::string text = BuildHttpRequest(request, target, MakeHttpContext(target, proxy, "A"));
  // In this mode the request line carries the full URL with the target's port, and Host keeps the
  // port too.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "GET http://127.0.0.1:8080/x HTTP/1.0");
  EXPECT_NE(text.find("\r\nHost: 127.0.0.1:8080\r\n"), std::string::npos);
  EXPECT_NE(text.find("User-Agent: A \r\nProxy-Authorization: Basic dTpw\r\nCache-Control"), std::string::npos);

  // The same request is rebuilt with only the proxy mode changed, so any difference in the text
  // comes from that mode.
  proxy.httpEnab = 1;  // the tunnel: the request goes to the target, plain
  text = BuildHttpRequest(request, target, MakeHttpContext(target, proxy, "A"));
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "GET /x HTTP/1.0");
  EXPECT_EQ(text.find("Proxy-Authorization"), std::string::npos);
}

// A reply counts as cut only when a Content-Length value parses and exceeds the bytes after the
// blank line; the header name matches in any case and spaces before the number are skipped.
TEST(HttpRequestForm, ACutReplyIsKnownByItsContentLength) {
  const struct {
    const char* reply;
    bool cut;
  } rows[] = {
      {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nabcde", false},
      {"HTTP/1.0 200 OK\r\ncontent-length:   6\r\n\r\nabcde", true},
      {"HTTP/1.0 200 OK\r\n\r\nabcde", false},
      {"HTTP/1.0 200 OK\r\nContent-Length: x\r\n\r\n", false},
      {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", true},
      {"HTTP/1.0 200 OK\r\nContent-Length: 3", false},
  };
  // For example, the second row announces 6 bytes but carries "abcde", 5 bytes, so it is cut; a
  // missing header, an unreadable number or a header that never ends counts as not cut, while an
  // overflowing length counts as cut.
  for (const auto& row : rows) EXPECT_EQ(HttpReplyCut(row.reply), row.cut) << row.reply;
}

// Spaces become '+', and every other byte the rows show except letters and digits, including '-',
// control bytes and bytes above 127, becomes '%' and two uppercase hex digits; the field order
// never changes.
TEST(LoginForm, FormEncodesNameAndPassword) {
  const struct {
    const char* name;
    const char* password;
    const char* form;
  } rows[] = {
      {"demo", "demo", ".src=&login=demo&passwd=demo&n=1"},
      {"my name", "a-b:c", ".src=&login=my+name&passwd=a%2Db%3Ac&n=1"},
      {"x&y=z", "100%?", ".src=&login=x%26y%3Dz&passwd=100%25%3F&n=1"},
      {"\xE4\x01", "#<>\"\\+", ".src=&login=%E4%01&passwd=%23%3C%3E%22%5C%2B&n=1"},
      {"", "", ".src=&login=&passwd=&n=1"},
  };
  for (const auto& row : rows) EXPECT_EQ(LoginForm(row.name, row.password), row.form);
  // Each encoded value is bounded: 300 encoded bytes take 900, more than the 865 allowed.
  std::string form = LoginForm(std::string(300, '-'), "p");
  // The position of "&passwd=" minus the 12-byte prefix is the encoded login's length; 300 dashes
  // encode as "%2D" each, so the value must have been cut to the bound.
  EXPECT_LE(form.find("&passwd=") - std::string(".src=&login=").size(), kLoginFieldMax);
}

// Reads a whole login request: the header, then the body of its stated
// length, or the classic login's extra CR LF.
void ReadRequest(TestTcpServer::Peer& peer) {
  // The header is read up to the blank line; "Content-Length: " is 16 bytes, and stoul stops at
  // the CR after the number.
  const std::string header = peer.ReadUntil("\r\n\r\n");
  const size_t length = header.find("Content-Length: ");
  // A GET request has no length, so the 2 bytes read are the extra CR LF; for POST the stated
  // length already counts the form's trailing CR LF.
  peer.Read(length == std::string::npos ? 2 : std::stoul(header.substr(length + 16)));
}

// A login against a scripted server.
class ScriptedLogin : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The sink and Posts() share posts_ through postLock_; each post is kept as its message and
    // its w value, which the tests compare against command constants.
    platform::SetPostSink([this](platform::Window, unsigned message, uintptr_t w, intptr_t) {
      std::lock_guard<std::mutex> lock(postLock_);
      posts_.push_back({message, static_cast<unsigned>(w)});
      return true;
    });
    SetReplyTimeout(10);
    App().options.PassKeep = 1;
    SetChatName("demo");
    // A stored cookie that no failed login may replace.
    WriteIniString("Options", "Cookie", "Y=stored");
  }
  void TearDown() override {
    // The sink is removed before the base teardown so that no later post reaches this fixture's
    // vector.
    platform::SetPostSink({});
    AppTest::TearDown();
  }

  // Only the timeout changes; the snapshot is stored back whole so the other proxy fields keep
  // their values.
  static void SetReplyTimeout(int seconds) {
    ProxySettings proxy = ProxySnapshot();
    proxy.timeoutSeconds = seconds;
    StoreProxySettings(proxy);
  }

  LoginRequest Request(uint16_t port, bool post = true) {
    LoginRequest request;
    request.window = display_.Window();
    request.host = {"127.0.0.1", port};
    request.name = "demo";
    request.password = "secret pw";
    request.post = post;
    return request;
  }

  // Runs one login against a server that answers with `reply` (then closes).
  LoginResult LoginAgainst(const std::string& reply, bool post = true) {
    // The server answers exactly one connection: it reads a full request, sends the reply and
    // returns.
    TestTcpServer server([reply](TestTcpServer::Peer& peer) {
      ReadRequest(peer);
      peer.Send(reply);
    });
    EXPECT_TRUE(server.Listening());
    LoginResult result = RunLogin(Request(server.Port(), post));
    // requests_ is replaced on every call, so requests_[0] is always the request of the latest
    // login.
    EXPECT_TRUE(server.WaitServed(1));
    requests_ = server.Transcripts();
    return result;
  }

  // A notice to the window begins with `text`.
  bool Told(const std::string& text) const {
    // rfind with position 0 only matches at the start, so this is a prefix test.
    for (const std::string& notice : notices_.Notices())
      if (notice.rfind(text, 0) == 0) return true;
    return false;
  }

  std::vector<std::pair<unsigned, unsigned>> Posts() {
    std::lock_guard<std::mutex> lock(postLock_);
    // A copy is returned so callers can inspect it after the lock is released.
    return posts_;
  }

  SocketLibraryForTest library_;
  MemoryDisplay display_;
  // Records each call the login makes on the window's account-list outlets, in order.
  RecordingLoginOutlets outlets_{display_.Window()};
  RecordingNotices notices_{display_.Window()};  // the fallback question is answered No
  std::vector<std::string> requests_;
  std::mutex postLock_;
  std::vector<std::pair<unsigned, unsigned>> posts_;
};

TEST_F(ScriptedLogin, SendsTheRequestByGetAndByPost) {
  const std::string agent = "User-Agent: Mozilla/4.0 [en] (Corvelle) \r\n";
  LoginAgainst("HTTP/1.0 200 OK\r\n\r\nERROR: Invalid NCC Login\r\n", false);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].substr(0, requests_[0].find("Host: ")),
            "GET /config/login?.src=&login=demo&passwd=secret+pw&n=1 HTTP/1.0\r\n");
  EXPECT_NE(requests_[0].find("\r\nAccept-Language: en\r\nAccept: */*\r\n" + agent +
                              "Cache-Control: no-cache\r\nConnection: close\r\n\r\n\r\n"),
            std::string::npos);

  LoginAgainst("HTTP/1.0 200 OK\r\n\r\nERROR: Invalid NCC Login\r\n", true);
  const std::string form = ".src=&login=demo&passwd=secret+pw&n=1";
  EXPECT_EQ(requests_[0].substr(0, requests_[0].find("Host: ")),
            "POST /config/login HTTP/1.0\r\nContent-Length: " + std::to_string(form.size() + 2) + "\r\n");
  // The last 43 bytes are the blank line (4), the form (37) and the closing CR LF (2).
  EXPECT_EQ(requests_[0].substr(requests_[0].size() - form.size() - 6), "\r\n\r\n" + form + "\r\n");
}

// Only the rejected password skips the fallback question; every row leaves no login cookie in
// memory, leaves the stored cookie as it was and posts the Login command last.
TEST_F(ScriptedLogin, FailuresEndWithAClearMessageAndLeaveTheStoredCookie) {
  const std::string head = "HTTP/1.0 200 OK\r\n";
  const struct {
    const char* what;
    std::string reply;
    LoginResult result;
    const char* message;
  } rows[] = {
      {"wrong password", head + "\r\nERROR: Invalid NCC Login\r\n", kLoginRejected, "NamePasswordError"},
      {"server error", head + "\r\nERROR: Down for repairs\r\n", kLoginFailed,
       "AccountNotice subject=127.0.0.1: ERROR: Down for repairs"},
      {"garbage", "\x16\x03\x01 garbage, no header end", kLoginFailed,
       "AccountNotice subject=*** Authenticate received an incomplete header."},
      {"empty", "", kLoginFailed, "EmptyLoginReply"},
      {"no cookie", head + "\r\nOK\r\n", kLoginNoCookie, "NoCookie subject=127.0.0.1|number="},
      {"cut off", head + "Set-Cookie: Y=partial\r\nContent-Length: 100\r\n\r\nOK\r\n", kLoginFailed,
       "ReplyIncomplete subject=Authenticate"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Earlier rows' notices are taken away so Told sees only this row's.
    notices_.Take();
    // Questions are counted before the login so the difference belongs to this row alone.
    const size_t asked = notices_.Questions().size();
    EXPECT_EQ(LoginAgainst(row.reply), row.result);
    EXPECT_TRUE(Told(row.message)) << ::testing::PrintToString(notices_.Notices());
    EXPECT_EQ(notices_.Questions().size() - asked, row.result == kLoginRejected ? 0u : 1u) << "the fallback question";
    EXPECT_EQ(LoginCookie(), "");
    EXPECT_EQ(ReadIniString("Options", "Cookie", ""), "Y=stored");
    ASSERT_FALSE(Posts().empty());
    EXPECT_EQ(Posts().back(), std::make_pair(kWindowCommandMessage, kCommandLogin));  // the Login panel again
  }
}

TEST_F(ScriptedLogin, AStalledServerEndsTheLoginAtTheTimeOut) {
  // With a 1-second timeout the client must give up long before the server's 5000 ms wait ends.
  SetReplyTimeout(1);
  TestTcpServer server([](TestTcpServer::Peer& peer) {
    ReadRequest(peer);
    peer.Send("HTTP/1.0 200 OK\r\nSet-Cookie: Y=1\r\n");
    peer.WaitForClose(5000);  // stalls until the client gives up
  });
  const uint32_t start = platform::TickMs();
  EXPECT_EQ(RunLogin(Request(server.Port())), kLoginFailed);
  // Unsigned subtraction gives the right span even if the tick counter wraps between the two
  // readings.
  const uint32_t took = platform::TickMs() - start;
  EXPECT_LT(took, 4000u);
  // The lower bound shows the login waited for the timeout instead of failing as soon as the
  // header stalled.
  EXPECT_GE(took, 900u);
  EXPECT_TRUE(Told("ReplyTimedOut subject=Authenticate|number=1"));
  EXPECT_EQ(LoginCookie(), "");
}

TEST_F(ScriptedLogin, AnOverlongReplyIsReadUpToTheBound) {
  // Whether or not its header announces the length, the part that fits is read.
  for (const char* length : {"", "Content-Length: 100000\r\n"}) {
    std::string reply = "HTTP/1.0 200 OK\r\nSet-Cookie: Y=big\r\n" + std::string(length) + "\r\n" +
                        std::string(100000, 'z');
    // The login succeeds on the 100000-byte body with the cookie from the header, with or without
    // an announced length.
    EXPECT_EQ(LoginAgainst(reply), kLoginOk) << length;
    EXPECT_EQ(LoginCookie(), "Y=big");
  }
}

TEST_F(ScriptedLogin, SuccessKeepsTheCookieAndPressesChat) {
  TestTcpServer server([](TestTcpServer::Peer& peer) {
    ReadRequest(peer);
    peer.Send("HTTP/1.0 200 OK\r\nSet-Cookie: Y=v=1&p=abc1; path=/\r\nSet-Cookie: T=z=2\r\n\r\nOK\r\nLogin=demo\r\n");
  });
  // The account lists follow from a server that refuses the connection.
  WriteIniString("Options", "BuddyServer", ("127.0.0.1:" + std::to_string(UnusedPort())).c_str());
  EXPECT_EQ(RunLogin(Request(server.Port())), kLoginOk);
  // Each Set-Cookie value is kept up to its first ';' and the two are joined with "; "; the '='
  // and '&' inside a value stay.
  EXPECT_EQ(LoginCookie(), "Y=v=1&p=abc1; T=z=2");
  // The host and port that answered the login are stored for later use.
  EXPECT_EQ(ReadIniString("Options", "AuthHost", ""), "127.0.0.1");
  EXPECT_EQ(ReadIniInt("Options", "AuthPort", 0), server.Port());
  // Without auto-connect the stored cookie goes, and the Chat panel opens.
  EXPECT_EQ(ReadIniString("Options", "Cookie", "none"), "none");
  ASSERT_FALSE(Posts().empty());
  EXPECT_EQ(Posts().back(), std::make_pair(kWindowCommandMessage, kCommandChat));
  // The buddy lists were emptied first and the buddy file read again at the
  // end; the window showed each state of the exchanges.
  const std::vector<std::string> calls = outlets_.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front(), "clear buddies");
  EXPECT_EQ(calls.back(), "reload buddies");
  // The four entries after the first call are the window's states in order, before the final
  // reload.
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.begin() + 5),
            (std::vector<std::string>{"state 1", "state 3", "state 2", "state 1"}));
}

TEST_F(ScriptedLogin, AReplysListsGoToTheWindowsOutlets) {
  TestTcpServer server([](TestTcpServer::Peer& peer) {
    ReadRequest(peer);
    peer.Send("HTTP/1.0 200 OK\r\nSet-Cookie: Y=v=1&p=abc1\r\n\r\nBEGIN IGNORELIST\r\npest,troll\r\nEND IGNORELIST\r\n"
              "BEGIN BUDDYLIST\r\nFriends:amy,bob\r\nEND BUDDYLIST\r\n");
  });
  WriteIniString("Options", "BuddyServer", ("127.0.0.1:" + std::to_string(UnusedPort())).c_str());
  EXPECT_EQ(RunLogin(Request(server.Port())), kLoginOk);
  std::vector<std::string> lists;
  for (const std::string& call : outlets_.Calls())
    if (call.rfind("state", 0) != 0 && call.find("buddies") == std::string::npos) lists.push_back(call);
  // Each ignored name is a call of its own, and the buddy list's title is given both before and
  // after its entries.
  EXPECT_EQ(lists, (std::vector<std::string>{"ignore pest", "ignore troll", "title demo's Buddys",
                                             "buddy Friends:amy:32768", "buddy Friends:bob:32768",
                                             "title demo's Buddys"}));
}

// A window that keeps no account lists cannot log in: nothing would take
// the reply's lists.
TEST_F(ScriptedLogin, AWindowWithoutOutletsIsRefused) {
  MemoryDisplay bare;
  RecordingNotices bareNotices{bare.Window()};
  LoginRequest request = Request(UnusedPort());
  request.window = bare.Window();
  // Both StartLogin and RunLogin check the outlets first; each refusal posts its own notice, and
  // nothing reaches the display.
  EXPECT_FALSE(StartLogin(request));
  EXPECT_EQ(RunLogin(request), kLoginFailed);
  EXPECT_EQ(bareNotices.Notices(), (std::vector<std::string>{"NoLoginOutlets", "NoLoginOutlets"}));
  EXPECT_TRUE(bare.Lines().empty());
  // A refused login leaves no login marked as running.
  EXPECT_FALSE(LoginRunning());
}

}  // namespace

namespace {

// The start-up fetch of the account lists runs on a worker while the user may
// log in: what its reply says of the cookie it started with never replaces
// the cookie a login stored meanwhile.
TEST_F(ScriptedLogin, TheStartUpFetchKeepsACookieALoginStoredMeanwhile) {
  const std::string head = "HTTP/1.0 200 OK\r\n";
  const struct {
    const char* what;
    std::string reply;
  } rows[] = {
      {"an error line empties the fetch's cookie", head + "\r\nERROR: not logged in\r\n"},
      {"a cookie added to the old one", head + "Set-Cookie: B=added\r\n\r\nOK\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // HeldReplyServer answers only after Release, so the fetch can be held while the cookie
    // changes.
    HeldReplyServer server(row.reply);
    ASSERT_TRUE(server.Listening());
    WriteIniString("Options", "BuddyServer", ("127.0.0.1:" + std::to_string(server.Port())).c_str());
    SetLoginCookie("Y=stored");
    // The fetch starts with "Y=stored" as the cookie in memory.
    std::thread fetch([this] { FetchAccountLists(display_.Window(), false); });
    // Waiting until the server has the request makes sure the fetch began with the old cookie
    // before it is replaced.
    ASSERT_TRUE(WaitUntil([&] { return server.Asked() == 1; }));
    SetLoginCookie("Y=fresh");  // a login ended meanwhile
    server.Release();
    // The join ends the fetch before the cookie is checked.
    fetch.join();
    // Neither the emptying from an error line nor a cookie added to the old one replaces the fresh
    // cookie.
    EXPECT_EQ(LoginCookie(), "Y=fresh");
  }
  // With no login between, the fetch keeps what its reply said.
  HeldReplyServer server(head + "Set-Cookie: B=added\r\n\r\nOK\r\n");
  WriteIniString("Options", "BuddyServer", ("127.0.0.1:" + std::to_string(server.Port())).c_str());
  SetLoginCookie("Y=stored");
  // Released before the fetch, the server answers at once, so the fetch runs on this thread
  // without waiting.
  server.Release();
  FetchAccountLists(display_.Window(), false);
  // The added cookie is appended to the one the fetch started with, joined by "; ".
  EXPECT_EQ(LoginCookie(), "Y=stored; B=added");
}

}  // namespace
