// What every proxy route shares, one table over the routes: a proxy that is
// down, a reply that trickles in, a disconnect while the proxy is being asked,
// and the name policy ([Proxy] ProxNameEnab).
#include <thread>

#include "net/connect.h"
#include "net/open_connection.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"
#include "tests/unit/net/proxy_test_support.h"

namespace {

const std::string kSocks4Granted = "\x00\x5A\x00\x00\x00\x00\x00\x00"s;
const std::string kSocks5NoAuth = "\x05\x00"s;
const std::string kSocks5Succeeded = "\x05\x00\x00\x01\x7F\x00\x00\x01\x1F\x90"s;

enum class Kind { Socks4, Socks5, Tunnel, Classic };

struct Route {
  const char* name;
  Kind kind;
  const char* replyAction;  // the action of the reply that carries the connection
};

const Route kHandshakeRoutes[] = {
    {"SOCKS 4", Kind::Socks4, "read SOCKS proxy reply"},
    {"SOCKS 5", Kind::Socks5, "read SOCKS5 proxy reply"},
    {"HTTP tunnel", Kind::Tunnel, "read HTTP proxy reply"},
};

void UseRoute(Kind kind, uint16_t port) {
  switch (kind) {
    case Kind::Socks4:
    case Kind::Socks5:
      UseSocks(port, kind == Kind::Socks5);
      break;
    case Kind::Tunnel:
      UseHttpTunnel(port);
      break;
    case Kind::Classic:
      UseHttpTunnel(port);
      App().proxy.httpEnab = 3;
      break;
  }
}

// Reads the client's request up to the reply that carries the connection,
// answering the SOCKS 5 method request on the way.
void ReadRequest(Kind kind, TestTcpServer::Peer& peer) {
  switch (kind) {
    case Kind::Socks4:
      peer.Read(8);
      peer.ReadUntil(std::string(1, '\0'));  // the user identifier
      return;
    case Kind::Socks5:
      peer.Read(3);
      peer.Send(kSocks5NoAuth);
      peer.Read(10);
      return;
    case Kind::Tunnel:
    case Kind::Classic:
      peer.ReadUntil("\r\n\r\n");
      return;
  }
}

std::string SuccessfulReply(Kind kind) {
  switch (kind) {
    case Kind::Socks4:
      return kSocks4Granted;
    case Kind::Socks5:
      return kSocks5Succeeded;
    default:
      return "HTTP/1.0 200 Connection established\r\nProxy-agent: slow\r\n\r\n";
  }
}

// A proxy of the route's kind that grants the connection at once.
TestTcpServer::Script Granting(Kind kind) {
  return [kind](TestTcpServer::Peer& peer) {
    ReadRequest(kind, peer);
    peer.Send(SuccessfulReply(kind));
    peer.WaitForClose();
  };
}

using ProxyRoutes = NetTest;

}  // namespace

TEST_F(ProxyRoutes, AProxyThatIsDownIsNamedByItsAction) {
  struct Row {
    Kind kind;
    bool isHttp;
    const char* couldNot;
    const char* handoff;
  };
  const Row rows[] = {
      {Kind::Socks4, false, "proxy SOCKS", "PROXY: SOCKS connect handoff (FAIL)"},
      {Kind::Socks5, false, "proxy SOCKS5", "PROXY: SOCKS connect handoff (FAIL)"},
      {Kind::Tunnel, false, "proxy HTTP", "PROXY: HTTPTUNNEL connect handoff (FAIL)"},
      {Kind::Classic, true, "Update", "PROXY: HTTPCLASSIC connect handoff (FAIL)"},
  };
  for (const Row& row : rows) {
    App().proxy = ProxySettings{};
    UseRoute(row.kind, UnusedPort());
    TakeNotices();
    EXPECT_EQ(OpenConnection(Window(), "127.0.0.1", 80, row.isHttp, "Update", false), platform::kNoSocket);
    EXPECT_EQ(Notices(), (std::vector<std::string>{std::string("CouldNot action=") + row.couldNot +
                                                   "|call=connect|host=127.0.0.1|error=10061"}));
    EXPECT_EQ(DebugLines().back(), row.handoff);
  }
}

// ProxTimeout bounds a whole reply, not each of its bytes: a proxy that hands
// out one byte every 300 ms cannot stretch a one-second limit.
TEST_F(ProxyRoutes, ATricklingReplyIsBoundedAsAWhole) {
  App().proxy.timeoutSeconds = 1;
  for (const Route& route : kHandshakeRoutes) {
    Kind kind = route.kind;
    TestTcpServer proxy([kind](TestTcpServer::Peer& peer) {
      ReadRequest(kind, peer);
      for (char byte : SuccessfulReply(kind)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!peer.Send(std::string(1, byte))) return;
      }
      peer.WaitForClose();
    });
    App().proxy.sockEnab = App().proxy.httpEnab = 0;
    UseRoute(kind, proxy.Port());
    TakeNotices();
    platform::Socket s = OpenConnection(Window(), "127.0.0.1", 8080, false, "Chat", false);
    EXPECT_EQ(s, platform::kNoSocket) << route.name;
    CloseQuiet(s);
    EXPECT_EQ(Notices(), (std::vector<std::string>{std::string("ProxyError text=*** ") + route.replyAction +
                                                 " failed because the connection timed out after waiting 1 seconds "
                                                 "for reply from proxy server."}))
        << route.name;
  }
}

// The user's disconnect while the proxy is being asked ends the attempt
// quietly: no error line for the user's own action and no further attempt.
TEST_F(ProxyRoutes, ADisconnectWhileTheProxyIsAskedEndsTheAttemptQuietly) {
  App().options.RetryConnect = 3;
  for (const Route& route : kHandshakeRoutes) {
    Kind kind = route.kind;
    TestTcpServer proxy([kind](TestTcpServer::Peer& peer) {
      ReadRequest(kind, peer);
      peer.WaitForClose();
    });
    App().proxy.sockEnab = App().proxy.httpEnab = 0;
    UseRoute(kind, proxy.Port());
    TakeNotices();
    ArmChatConnect();
    std::atomic<bool> finished{false};
    platform::Socket result = 0;
    std::thread connecting([&] {
      result = OpenConnection(Window(), "127.0.0.1", 8080, false, "Chat", true);
      finished = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return proxy.Accepted() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the request is out, the reply awaited
    ClosePendingChatSocket();
    EXPECT_TRUE(WaitUntil([&] { return finished.load(); }, 5000)) << route.name;
    connecting.join();
    EXPECT_EQ(result, platform::kNoSocket);
    EXPECT_TRUE(Notices().empty()) << route.name << ::testing::PrintToString(Notices());
    EXPECT_TRUE(Sleeps().empty()) << route.name;
    EXPECT_EQ(proxy.Accepted(), 1);
  }
  ArmChatConnect();
}

// ProxNameEnab 1: the proxy resolves every host, a numeric text too, which
// goes out as typed.
TEST_F(ProxyRoutes, TheProxyResolvesANumericHostTextAsTyped) {
  struct Row {
    Kind kind;
    std::string request;  // what the proxy receives for 127.1:80
    const char* debug;
  };
  const Row rows[] = {
      {Kind::Socks4, "\x04\x01\x00\x50\x00\x00\x00\xFF"s + "anonymous" + '\0' + "127.1" + '\0',
       "PROXY: SOCKS4a will remote resolve 127.1"},
      {Kind::Socks5, "\x05\x01\x00"s + "\x05\x01\x00\x03\x05"s + "127.1" + "\x00\x50"s,
       "PROXY: SOCKS5 will remote resolve 127.1"},
      {Kind::Tunnel, "CONNECT 127.1:80 HTTP/1.0\r\nHost: 127.1\r\n\r\n", "PROXY: HTTP will remote resolve 127.1"},
  };
  for (const Row& row : rows) {
    Kind kind = row.kind;
    TestTcpServer proxy(Granting(kind));
    App().proxy = ProxySettings{};
    UseRoute(kind, proxy.Port());
    App().proxy.nameEnab = 1;
    platform::Socket s = OpenConnection(Window(), "127.1", 80, false, "Chat", false);
    EXPECT_NE(s, platform::kNoSocket);
    CloseQuiet(s);
    ASSERT_TRUE(proxy.WaitServed(1));
    EXPECT_EQ(proxy.Transcripts().at(0), row.request);
    EXPECT_TRUE(HasLine(DebugLines(), row.debug)) << row.debug;
  }
}

// ProxNameEnab 2: the local lookup shows "Finding Host" as any lookup does;
// only its failure is silent, since the proxy then resolves the name.
TEST_F(ProxyRoutes, LookupWithFallbackIsShownButFailsSilently) {
  for (const Route& route : kHandshakeRoutes) {
    Kind kind = route.kind;
    TestTcpServer proxy(Granting(kind));
    App().proxy = ProxySettings{};
    UseRoute(kind, proxy.Port());
    TakeNotices();
    platform::Socket s = OpenConnection(Window(), "no-such-host.invalid", 80, false, "Chat", false);
    EXPECT_NE(s, platform::kNoSocket) << route.name;
    CloseQuiet(s);
    EXPECT_TRUE(Notices().empty()) << route.name << ::testing::PrintToString(Notices());
    std::vector<std::string> status = StatusTexts();
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.front(), "FindingHost subject=no-such-host.invalid") << route.name;
    EXPECT_FALSE(HasLine(status, "Failed subject=Chat")) << route.name;
  }
}
