#include "net/socks5.h"

#include "net/open_connection.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"
#include "tests/unit/net/proxy_test_support.h"

namespace {

// The server's choice of method 0, no authentication, as a two-byte SOCKS 5 method reply.
const std::string kNoAuthChosen = "\x05\x00"s;
// A ten-byte connect reply with status 0 and an IPv4 bound address, so the client has exactly ten
// bytes to consume before the stream begins.
const std::string kSucceeded = "\x05\x00\x00\x01\x7F\x00\x00\x01\x1F\x90"s;

// Every test starts with credentials set; tests that set sockAuth to 1 expect them to be used.
class Socks5 : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    App().proxy.sockUser = "alice";
    App().proxy.sockPass = "s3cret";
  }
  // The connect request for 127.0.0.1:port.
  static std::string ConnectRequest(uint16_t port) { return "\x05\x01\x00\x01\x7F\x00\x00\x01"s + PortBytes(port); }
  // Runs the exchange to 127.0.0.1:7000 and returns the first `expect` bytes
  // the client reads behind the handshake ("" when it failed).
  std::string Through(TestTcpServer& proxy, size_t expect = 5) {
    UseSocks(proxy.Port(), true);
    // Host, port and label are fixed, so every connect request this helper makes equals
    // ConnectRequest(7000).
    platform::Socket s = Socks5Connect(Window(), "127.0.0.1", 7000, "Chat", false);
    // A failed handshake returns before any read, which callers see as the empty string.
    if (s == platform::kNoSocket) return "";
    std::string got(expect, '\0');
    // RecvAll can return fewer than expect bytes if the proxy closes early, or a negative count on
    // failure.
    int n = RecvAll(Window(), s, got.data(), static_cast<int>(expect), "test");
    CloseQuiet(s);
    // Keeps only what arrived and turns a negative count into an empty result.
    return got.substr(0, n > 0 ? static_cast<size_t>(n) : 0);
  }
};

// For each step the script reads step.read bytes from the client and then sends step.reply. At the
// end it waits for the client to close, so bytes sent behind the last reply stay readable rather
// than being cut off by an early close.
TestTcpServer::Script AnswerThenHello(std::vector<Exchange> steps) {
  return [steps](TestTcpServer::Peer& peer) {
    for (const Exchange& step : steps) {
      peer.Read(step.read);
      peer.Send(step.reply);
    }
    peer.WaitForClose();
  };
}

}  // namespace

TEST_F(Socks5, WithoutAuthenticationTheStreamStartsRightAfterTheReply) {
  // The reply and the first bytes of the client's protocol arrive together.
  TestTcpServer proxy(AnswerThenHello({{3, kNoAuthChosen}, {10, kSucceeded + "HELLO"}}));
  EXPECT_EQ(Through(proxy), "HELLO");
  ASSERT_TRUE(proxy.WaitServed(1));
  // The transcript is every byte the client wrote, in order: the method request, then the connect
  // request, and nothing else.
  EXPECT_EQ(proxy.Transcripts()[0], "\x05\x01\x00"s + ConnectRequest(7000));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 requesting no authentication method"));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 server does not require authentication"));
}

TEST_F(Socks5, UserAndPasswordAreOfferedAndSent) {
  App().proxy.sockAuth = 1;
  // Username/password sub-negotiation: version 1, length 5, the name, length 6, the password,
  // 1+1+5+1+6 = 14 bytes, the size the rejection tests below read.
  std::string auth = "\x01\x05"s + "alice" + "\x06" + "s3cret";
  // The proxy picks method 2 and answers the credentials with status 0.
  TestTcpServer proxy(AnswerThenHello({{3, "\x05\x02"s}, {auth.size(), "\x01\x00"s}, {10, kSucceeded + "HELLO"}}));
  EXPECT_EQ(Through(proxy), "HELLO");
  ASSERT_TRUE(proxy.WaitServed(1));
  // With credentials the method request offers method 2.
  EXPECT_EQ(proxy.Transcripts()[0], "\x05\x01\x02"s + auth + ConnectRequest(7000));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 requesting authentication method"));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 server offers authentication method"));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 name/password accepted"));
}

TEST_F(Socks5, AuthenticationWithoutAPasswordOffersOnlyNoAuthentication) {
  App().proxy.sockAuth = 1;
  // An empty password makes the client offer method 0 even though authentication is switched on.
  App().proxy.sockPass = "";
  TestTcpServer proxy(AnswerThenHello({{3, kNoAuthChosen}, {10, kSucceeded + "HELLO"}}));
  EXPECT_EQ(Through(proxy), "HELLO");
  ASSERT_TRUE(proxy.WaitServed(1));
  EXPECT_EQ(proxy.Transcripts()[0].substr(0, 3), "\x05\x01\x00"s);
}

TEST_F(Socks5, MethodRepliesThatEndTheExchange) {
  struct Row {
    char method;
    const char* line;
  };
  // The method the proxy picks and the notice it must cause: 0xFF and method 3, which was never
  // offered, share one text, while method 1 has its own.
  const Row rows[] = {
      {'\xFF', "*** SOCKS5 error  no compatable authentication method."},
      {'\x01', "*** SOCKS5 error  GSSAPI authentication not implemented."},
      {'\x03', "*** SOCKS5 error  no compatable authentication method."},
  };
  for (const Row& row : rows) {
    TestTcpServer proxy(Conversation({{3, "\x05"s + row.method}}, false));
    // Clears notices from the previous row so each row sees only its own.
    TakeNotices();
    EXPECT_EQ(Through(proxy), "");
    EXPECT_EQ(Notices(), (std::vector<std::string>{std::string("ProxyError text=") + row.line}));
    EXPECT_TRUE(proxy.WaitServed(1));
  }
}

TEST_F(Socks5, WrongMethodReplyVersion) {
  // Version 4 in the first byte of the method reply is refused.
  TestTcpServer proxy(Conversation({{3, "\x04\x00"s}}, false));
  EXPECT_EQ(Through(proxy), "");
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "ProxyError text=*** read SOCKS5 authentication method failed because the proxy server "
                           "returned version 4, instead of expected version 5."}));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 authentication error1"));
}

TEST_F(Socks5, RejectedPassword) {
  App().proxy.sockAuth = 1;
  // Status 1 in the sub-negotiation reply rejects the credentials.
  TestTcpServer proxy(Conversation({{3, "\x05\x02"s}, {14, "\x01\x01"s}}, false));
  EXPECT_EQ(Through(proxy), "");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"ProxyError text=*** SOCKS5 error  name/password incorrect."}));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 name/password rejected"));
}

TEST_F(Socks5, AuthenticationReplyOfAnotherVersion) {
  App().proxy.sockAuth = 1;
  // The reply carries version 5 where the sub-negotiation expects version 1.
  TestTcpServer proxy(Conversation({{3, "\x05\x02"s}, {14, "\x05\x00"s}}, false));
  EXPECT_EQ(Through(proxy), "");
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "ProxyError text=*** read SOCKS5 authentication reply failed because the proxy server "
                           "returned version 5, instead of expected version 1."}));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 authentication error2"));
}

TEST_F(Socks5, ConnectReplyCodes) {
  // Indexed by reply code; index 0 is unused because code 0 is success and the loop starts at 1.
  // Indexes 9 and 10 share the text for codes past 8.
  const char* texts[] = {nullptr,
                         "general SOCKS server failure",
                         "connection not allowed by ruleset",
                         "Network unreachable",
                         "Host unreachable",
                         "Connection refused",
                         "TTL expired",
                         "Command not supported",
                         "Address type not supported",
                         "unassigned failure code",
                         "unassigned failure code"};
  for (int code = 1; code <= 10; ++code) {
    // Row 10 sends 0xFE instead of 10, so a code far past the named ones is checked too; its
    // notice shows 254.
    int sent = code == 10 ? 0xFE : code;
    // A full ten-byte IPv4 reply, so only the status byte decides the outcome.
    std::string reply = "\x05"s + static_cast<char>(sent) + "\x00\x01\x00\x00\x00\x00\x00\x00"s;
    TestTcpServer proxy(Conversation({{3, kNoAuthChosen}, {10, reply}}, false));
    TakeNotices();
    EXPECT_EQ(Through(proxy), "");
    EXPECT_EQ(Notices(), (std::vector<std::string>{
                             "ProxyError text=*** SOCKS5 error " + std::to_string(sent) + " " + texts[code] + "."}));
    EXPECT_TRUE(proxy.WaitServed(1));
  }
}

TEST_F(Socks5, BoundAddressesOfEveryTypeLeaveTheStreamAligned) {
  // Bound addresses of variable length: a 13-byte name (length byte 0x0D), 16 IPv6 bytes and a
  // zero-length name. HELLO follows each reply, so reading the wrong number of address bytes would
  // shift the greeting.
  const std::string replies[] = {
      "\x05\x00\x00\x03\x0D"s + "proxy.example" + "\x1F\x90"s,                // a name
      "\x05\x00\x00\x04"s + std::string(16, '\x01') + "\x1F\x90"s,           // IPv6
      "\x05\x00\x00\x03\x00\x1F\x90"s,                                        // an empty name
  };
  for (const std::string& reply : replies) {
    TestTcpServer proxy(AnswerThenHello({{3, kNoAuthChosen}, {10, reply + "HELLO"}}));
    EXPECT_EQ(Through(proxy), "HELLO");
  }
  EXPECT_TRUE(Notices().empty());
}

TEST_F(Socks5, UnknownBoundAddressTypeIsRefused) {
  // Address type 7 gives the client no way to tell the address length, so the exchange ends there.
  TestTcpServer proxy(Conversation({{3, kNoAuthChosen}, {10, "\x05\x00\x00\x07\x00\x00\x00\x00\x00\x00"s}}, false));
  EXPECT_EQ(Through(proxy), "");
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "ProxyError text=*** SOCKS5 error: the proxy answered with the unknown address type 7."}));
}

TEST_F(Socks5, ProxyResolvesWhatDoesNotResolveHere) {
  std::string host = "no-such-host.invalid";
  // Domain-name request: type 3, a length byte (20 here), the name and the port, 4+1+20+2 = 27
  // bytes.
  std::string request = "\x05\x01\x00\x03"s + static_cast<char>(host.size()) + host + PortBytes(7000);
  TestTcpServer proxy(AnswerThenHello({{3, kNoAuthChosen}, {request.size(), kSucceeded + "HELLO"}}));
  UseSocks(proxy.Port(), true);
  platform::Socket s = Socks5Connect(Window(), host.c_str(), 7000, "Chat", false);
  ASSERT_NE(s, platform::kNoSocket);
  CloseQuiet(s);
  ASSERT_TRUE(proxy.WaitServed(1));
  EXPECT_EQ(proxy.Transcripts()[0], "\x05\x01\x00"s + request);
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 will remote resolve no-such-host.invalid"));
}

TEST_F(Socks5, LocalOnlyResolutionLogsWithoutTheBlank) {
  TestTcpServer proxy(Conversation({{3, kNoAuthChosen}}, false));
  UseSocks(proxy.Port(), true);
  // With nameEnab at 0 the name is not handed to the proxy, so an unresolvable name fails before
  // the proxy accepts any connection.
  App().proxy.nameEnab = 0;
  EXPECT_EQ(Socks5Connect(Window(), "no-such-host.invalid", 7000, "Chat", false), platform::kNoSocket);
  EXPECT_EQ(proxy.Accepted(), 0);
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5wont remote resolve no-such-host.invalid"));
}

// A host name longer than the one-byte length of the request is refused
// instead of being sent with a wrapped length.
TEST_F(Socks5, HostNameLongerThan255BytesIsRefusedBeforeConnecting) {
  TestTcpServer proxy(Conversation({{3, kNoAuthChosen}}, false));
  UseSocks(proxy.Port(), true);
  App().proxy.nameEnab = 1;
  // 251+4 = 255 bytes, the most the one-byte length holds; tooLong is 252+4 = 256.
  std::string longest = std::string(251, 'a') + ".com";  // 255 bytes: still fits
  std::string tooLong = std::string(252, 'a') + ".com";
  EXPECT_EQ(Socks5Connect(Window(), tooLong.c_str(), 7000, "Chat", false), platform::kNoSocket);
  // The refusal comes before any connection to the proxy.
  EXPECT_EQ(proxy.Accepted(), 0);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"ProxyError text=*** SOCKS5 error: the host name is 256 bytes long; "
                                                 "a SOCKS 5 proxy takes at most 255."}));

  // The length byte 0xFF says 255.
  std::string request = "\x05\x01\x00\x03\xFF"s + longest + PortBytes(7000);
  TestTcpServer fits(AnswerThenHello({{3, kNoAuthChosen}, {request.size(), kSucceeded + "HELLO"}}));
  UseSocks(fits.Port(), true);
  platform::Socket s = Socks5Connect(Window(), longest.c_str(), 7000, "Chat", false);
  ASSERT_NE(s, platform::kNoSocket);
  CloseQuiet(s);
  ASSERT_TRUE(fits.WaitServed(1));
  EXPECT_EQ(fits.Transcripts()[0], "\x05\x01\x00"s + request);
}

TEST_F(Socks5, ProxyThatNeverAnswers) {
  App().proxy.timeoutSeconds = 1;
  // The proxy reads the method request and never replies, so the one-second timeout ends the wait.
  TestTcpServer proxy(Conversation({{3, ""}}, false));
  EXPECT_EQ(Through(proxy), "");
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "ProxyError text=*** read SOCKS5 authentication method failed because the connection "
                           "timed out after waiting 1 seconds for reply from proxy server."}));
}

