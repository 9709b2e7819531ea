#include "net/socks4.h"

#include "net/open_connection.h"
#include "net/proxy_reply.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"
#include "tests/unit/net/proxy_test_support.h"

namespace {

const std::string kGranted = "\x00\x5A\x00\x00\x00\x00\x00\x00"s;

class Socks4 : public NetTest {
 protected:
  // Opens a connection to the echo side of `proxy` through OpenConnection and
  // checks that the tunnel carries bytes both ways.
  bool EchoesThrough(platform::Socket s) {
    if (s == platform::kNoSocket) return false;
    bool ok = SendAll(s, "ping", 4) == 1;
    char reply[4] = {};
    ok = ok && RecvAll(Window(), s, reply, 4, "test") == 4 && std::string(reply, 4) == "ping";
    CloseQuiet(s);
    return ok;
  }
};

}  // namespace

TEST_F(Socks4, RequestWithALocalAddressIsByteExact) {
  App().proxy.sockUser = "";  // sent as "anonymous"
  std::string request = "\x04\x01"s + PortBytes(5050) + "\x7F\x00\x00\x01"s + "anonymous" + '\0';
  TestTcpServer proxy(Conversation({{request.size(), kGranted}}));
  UseSocks(proxy.Port(), false);
  App().proxy.nameEnab = 0;
  EXPECT_TRUE(EchoesThrough(OpenConnection(Window(), "127.0.0.1", 5050, false, "Chat", false)));
  ASSERT_TRUE(proxy.WaitServed(1));
  EXPECT_EQ(proxy.Transcripts()[0].substr(0, request.size()), request);
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS4 local resolve of 127.0.0.1 to 127.0.0.1 OK"));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS connection to 127.0.0.1 via 127.0.0.1:" +
                                        std::to_string(proxy.Port())));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS connect handoff (OK)"));
}

TEST_F(Socks4, FourAHandsAnUnknownNameToTheProxy) {
  App().proxy.sockUser = "bob";
  std::string request = "\x04\x01"s + PortBytes(80) + "\x00\x00\x00\xFF"s + "bob" + '\0' + "no-such-host.invalid" + '\0';
  TestTcpServer proxy(Conversation({{request.size(), kGranted}}));
  UseSocks(proxy.Port(), false);
  EXPECT_TRUE(EchoesThrough(Socks4Connect(Window(), "no-such-host.invalid", 80, "Download", false)));
  ASSERT_TRUE(proxy.WaitServed(1));
  EXPECT_EQ(proxy.Transcripts()[0].substr(0, request.size()), request);
  EXPECT_TRUE(Notices().empty());  // the local lookup failed quietly
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS4a failed local resolve of no-such-host.invalid"));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS4a will remote resolve no-such-host.invalid"));
}

TEST_F(Socks4, FourAWithProxyResolutionSkipsTheLocalLookup) {
  App().proxy.nameEnab = 1;
  std::string request = "\x04\x01"s + PortBytes(80) + "\x00\x00\x00\xFF"s + "anonymous" + '\0' + "localhost" + '\0';
  TestTcpServer proxy(Conversation({{request.size(), kGranted}}));
  UseSocks(proxy.Port(), false);
  EXPECT_TRUE(EchoesThrough(Socks4Connect(Window(), "localhost", 80, "Download", false)));
  ASSERT_TRUE(proxy.WaitServed(1));
  EXPECT_EQ(proxy.Transcripts()[0].substr(0, request.size()), request);
  EXPECT_EQ(DebugLines(), (std::vector<std::string>{"PROXY: SOCKS4a will remote resolve localhost"}));
}

TEST_F(Socks4, LocalOnlyResolutionOfAnUnknownHostNeverReachesTheProxy) {
  TestTcpServer proxy(Conversation({{1, kGranted}}));
  UseSocks(proxy.Port(), false);
  App().proxy.nameEnab = 0;
  EXPECT_EQ(Socks4Connect(Window(), "no-such-host.invalid", 80, "Read Profile", false), platform::kNoSocket);
  EXPECT_EQ(proxy.Accepted(), 0);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].rfind("CouldNot action=Read Profile|call=gethostbyname|host=no-such-host.invalid|error=", 0),
            0u);
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS4 wont remote resolve no-such-host.invalid"));
}

TEST_F(Socks4, RefusalsNameTheirCode) {
  struct Row {
    int code;
    const char* line;
  };
  const Row rows[] = {
      {91, "*** SOCKS error 91 connection rejected or failed."},
      {92, "*** SOCKS error 92 identd required."},
      {93, "*** SOCKS error 93 identd mismatch."},
      {94, "*** SOCKS error 94 unassigned failure code."},
      {0, "*** SOCKS error 0 unassigned failure code."},
  };
  for (const Row& row : rows) {
    std::string reply = "\x00"s + static_cast<char>(row.code) + std::string(6, '\0');
    TestTcpServer proxy(Conversation({{18, reply}}, false));
    UseSocks(proxy.Port(), false);
    TakeNotices();
    EXPECT_EQ(Socks4Connect(Window(), "127.0.0.1", 80, "Chat", false), platform::kNoSocket);
    EXPECT_EQ(Notices(), (std::vector<std::string>{std::string("ProxyError text=") + row.line}));
    EXPECT_TRUE(proxy.WaitServed(1));  // the proxy connection was closed
  }
}

TEST_F(Socks4, ReplyProblems) {
  struct Row {
    std::string reply;  // empty: the proxy never answers
    bool closeAfter;
    const char* line;
  };
  const Row rows[] = {
      {"\x05\x5A\x00\x00\x00\x00\x00\x00"s, false,
       "*** read SOCKS proxy reply failed because the proxy server returned version 5, instead of expected version 0."},
      {"\x00\x5A\x00"s, true,
       "*** read SOCKS proxy reply failed while reading proxy reply because the proxy server closed the connection."},
      {"", true,
       "*** read SOCKS proxy reply failed while reading proxy reply because the proxy server closed the connection."},
      {"", false,
       "*** read SOCKS proxy reply failed because the connection timed out after waiting 1 seconds for reply from "
       "proxy server."},
  };
  App().proxy.timeoutSeconds = 1;
  for (const Row& row : rows) {
    bool closeAfter = row.closeAfter;
    std::string reply = row.reply;
    TestTcpServer proxy([=](TestTcpServer::Peer& peer) {
      peer.Read(18);
      if (!reply.empty()) peer.Send(reply);
      if (closeAfter)
        peer.Close();
      else
        peer.WaitForClose();
    });
    UseSocks(proxy.Port(), false);
    TakeNotices();
    EXPECT_EQ(Socks4Connect(Window(), "127.0.0.1", 80, "Chat", false), platform::kNoSocket);
    EXPECT_EQ(Notices(), (std::vector<std::string>{std::string("ProxyError text=") + row.line}));
    EXPECT_TRUE(proxy.WaitServed(1));
  }
}

TEST_F(Socks4, ReadProxyReplyTakesExactlyTheReply) {
  TestTcpServer proxy([](TestTcpServer::Peer& peer) {
    peer.Send("\x00\x5A\x01\x02\x03\x04\x05\x06rest"s);
    peer.WaitForClose();
  });
  platform::Socket s = platform::OpenTcpSocket();
  ASSERT_TRUE(platform::ConnectSocket(s, LoopbackAddress(), proxy.Port()));
  unsigned char reply[8];
  ASSERT_EQ(ReadProxyReply(0, Window(), s, reply, 8, "read SOCKS proxy reply"), 1);
  EXPECT_EQ(reply[7], 6);
  char rest[4];
  EXPECT_EQ(RecvAll(Window(), s, rest, 4, "test"), 4);
  EXPECT_EQ(std::string(rest, 4), "rest");
  CloseQuiet(s);
}
