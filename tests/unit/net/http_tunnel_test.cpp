/*
 * Tests the HTTP CONNECT tunnel by pointing the proxy settings at a scripted local server and
 * opening connections through OpenConnection or HttpTunnelConnect. Each test checks three things:
 * the bytes the proxy read, the bytes that reach the caller behind the proxy's reply header, and
 * the notices and "PROXY" debug lines that the NetTest fixture records. Accepted replies give the
 * five bytes "HELLO" sent behind the header. Refused, malformed, cut-short, oversized or silent
 * replies give no socket and one ProxyError notice. HeaderEndCounter is also checked on its own,
 * byte by byte.
 */
#include "net/http_tunnel.h"

#include "net/open_connection.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"
#include "tests/unit/net/proxy_test_support.h"

namespace {

// Request must follow Through, since it reads the transcript of the single connection that Through
// makes.
class HttpTunnel : public NetTest {
 protected:
  // A proxy that reads the request up to its blank line and answers `reply`.
  static TestTcpServer::Script Answer(std::string reply, bool closeAfter = false) {
    return [reply, closeAfter](TestTcpServer::Peer& peer) {
      // Reading up to the first blank line takes in the whole CONNECT request before any reply. An
      // empty reply sends nothing, which the timeout tests use for a proxy that stays silent.
      peer.ReadUntil("\r\n\r\n");
      if (!reply.empty()) peer.Send(reply);
      // Closing lets the client see the stream end. Otherwise the peer stays open until the client
      // closes, so a tunnel that opened can still be read.
      if (closeAfter)
        peer.Close();
      else
        peer.WaitForClose();
    };
  }
  // Opens the tunnel to `host`:7000 and returns the 5 bytes read behind the
  // header ("" when the tunnel failed).
  std::string Through(TestTcpServer& proxy, const char* host = "127.0.0.1") {
    // UseHttpTunnel gets the proxy's port. Port 7000 appears only in the CONNECT line that the
    // scripted proxy reads.
    UseHttpTunnel(proxy.Port());
    platform::Socket s = OpenConnection(Window(), host, 7000, false, "Chat", false);
    if (s == platform::kNoSocket) return "";
    char got[5] = {};
    int n = RecvAll(Window(), s, got, 5, "test");
    CloseQuiet(s);
    // RecvAll may return zero or less. Clamping it to 0 makes a failed read give "", just as a
    // failed tunnel does.
    return std::string(got, n > 0 ? static_cast<size_t>(n) : 0);
  }
  std::string Request(TestTcpServer& proxy) {
    // Waiting for one served peer makes the transcript complete before it is read. The first
    // transcript is the CONNECT request.
    EXPECT_TRUE(proxy.WaitServed(1));
    auto transcripts = proxy.Transcripts();
    return transcripts.empty() ? "" : transcripts[0];
  }
};

}  // namespace

TEST_F(HttpTunnel, RequestToALocallyResolvedHost) {
  TestTcpServer proxy(Answer("HTTP/1.1 200 Connection established\r\nProxy-agent: test\r\n\r\nHELLO"));
  EXPECT_EQ(Through(proxy, "localhost"), "HELLO");
  EXPECT_EQ(Request(proxy), "CONNECT 127.0.0.1:7000 HTTP/1.0\r\nHost: localhost\r\n\r\n");
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: HTTP sending BEGIN-->CONNECT 127.0.0.1:7000 HTTP/1.0\r\nHost: "
                                    "localhost\r\n\r\n<--END"));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: HTTP received BEGIN-->HTTP/1.1 200 Connection established\r\n"
                                    "Proxy-agent: test\r\n\r\n<--END"));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: HTTPTUNNEL connect handoff (OK)"));
  EXPECT_TRUE(Notices().empty());
}

TEST_F(HttpTunnel, RequestCarriesTheAuthorisationAndTheNameForTheProxy) {
  App().proxy.httpUser = "user";
  App().proxy.httpPass = "pass";
  App().proxy.httpEnab = 1;
  // The credentials only reach the request once the header is rebuilt from them.
  RebuildProxyAuthHeader(App().proxy);
  TestTcpServer proxy(Answer("HTTP/1.0 200 OK\r\n\r\nHELLO"));
  // This name does not resolve locally. The name itself goes into the request line, and the debug
  // line reports remote resolution.
  EXPECT_EQ(Through(proxy, "no-such-host.invalid"), "HELLO");
  EXPECT_EQ(Request(proxy),
            "CONNECT no-such-host.invalid:7000 HTTP/1.0\r\nHost: no-such-host.invalid\r\n"
            "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n");
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: HTTP will remote resolve no-such-host.invalid"));
}

TEST_F(HttpTunnel, StatusLinesThatOpenTheTunnel) {
  // These are accepted: "HTTP/" in any case, any version, a space, the code 200 and then a blank.
  // The header may end with CR LF CR LF, with LF LF, or with two LFs that have a CR between them.
  const char* replies[] = {
      "HTTP/1.1 200 Connection established\r\n\r\nHELLO",
      "http/1.0 200 OK\n\nHELLO",               // any case; LF LF ends the header
      "HTTP/1.0 200 OK\r\nA: b\n\r\nHELLO",      // a CR between the line feeds
      "HtTp/9.9 200 \r\n\r\nHELLO",
  };
  for (const char* reply : replies) {
    TestTcpServer proxy(Answer(reply));
    EXPECT_EQ(Through(proxy), "HELLO") << reply;
  }
  EXPECT_TRUE(Notices().empty());
}

TEST_F(HttpTunnel, StatusLinesThatDoNot) {
  // Each reply breaks one rule: a code other than 200, no blank after 200, a wrong protocol name,
  // four digits, or no code at all.
  const char* replies[] = {
      "HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n\r\n",
      "HTTP/1.0 403 Forbidden\r\n\r\n",
      "HTTP/1.0 200\r\n\r\n",  // no blank behind the code
      "HTTX/1.0 200 OK\r\n\r\n",
      "HTTP/1.0 2000 OK\r\n\r\n",
      "HTTP/1.0\r\n\r\n",      // shorter than a status line
  };
  for (const char* reply : replies) {
    // The proxy closes after replying, and TakeNotices clears the previous turn's notice, so each
    // turn expects exactly one.
    TestTcpServer proxy(Answer(reply, true));
    TakeNotices();
    EXPECT_EQ(Through(proxy), "") << reply;
    EXPECT_EQ(Notices(), (std::vector<std::string>{
                             "ProxyError text=*** HTTP proxy failed connect to 127.0.0.1."})) << reply;
  }
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: HTTPTUNNEL connect handoff (FAIL)"));
}

TEST_F(HttpTunnel, RefusalIsLoggedWithWhatCameWithIt) {
  TestTcpServer proxy(Answer("HTTP/1.0 407 Proxy Authentication Required\r\n\r\n<html>no</html>"));
  EXPECT_EQ(Through(proxy), "");
  bool logged = false;
  // The whole reply, including the body behind the blank line, is logged between BEGIN and END.
  // Only the start and the end marker are checked.
  for (const std::string& line : DebugLines())
    logged = logged || (line.rfind("PROXY: HTTP received BEGIN-->HTTP/1.0 407", 0) == 0 &&
                        line.find("<--END") != std::string::npos);
  EXPECT_TRUE(logged);
}

TEST_F(HttpTunnel, HeaderThatEndsBeforeItsBlankLine) {
  // The proxy closes before the blank line. This gives the "connect error" notice, not the "failed
  // connect" notice of a complete reply that refuses.
  TestTcpServer proxy(Answer("HTTP/1.0 200 OK\r\nVia: x\r\n", true));
  EXPECT_EQ(Through(proxy), "");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"ProxyError text=*** HTTP proxy connect error to 127.0.0.1."}));
}

TEST_F(HttpTunnel, EndlessHeaderIsCutOff) {
  TestTcpServer proxy([](TestTcpServer::Peer& peer) {
    peer.ReadUntil("\r\n\r\n");
    peer.Send("HTTP/1.0 200 OK\r\n");
    std::string filler = "X-Filler: " + std::string(1000, 'f') + "\r\n";
    // Up to 40 lines of about 1 KB follow the status line with no blank line. The loop stops early
    // if a send fails, as it may once the client gives up. The client cuts the header off and
    // reports a connect error rather than a timeout.
    for (int i = 0; i < 40 && peer.Send(filler); ++i) {
    }
    peer.WaitForClose();
  });
  EXPECT_EQ(Through(proxy), "");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"ProxyError text=*** HTTP proxy connect error to 127.0.0.1."}));
}

TEST_F(HttpTunnel, ProxyThatNeverAnswers) {
  // A one-second timeout keeps the test short, and the notice names that number of seconds.
  App().proxy.timeoutSeconds = 1;
  TestTcpServer proxy(Answer(""));
  EXPECT_EQ(Through(proxy), "");
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "ProxyError text=*** read HTTP proxy reply failed because the connection timed out "
                           "after waiting 1 seconds for reply from proxy server."}));
}

TEST_F(HttpTunnel, ProxyThatStopsInTheMiddleOfTheHeader) {
  App().proxy.timeoutSeconds = 1;
  // An unfinished header line ends like silence, with the same timeout notice as a proxy that
  // sends nothing.
  TestTcpServer proxy(Answer("HTTP/1.0 200 OK\r\nA: "));
  EXPECT_EQ(Through(proxy), "");
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "ProxyError text=*** read HTTP proxy reply failed because the connection timed out "
                           "after waiting 1 seconds for reply from proxy server."}));
}

TEST_F(HttpTunnel, HostNamesThatWouldBreakTheRequestAreRefused) {
  TestTcpServer proxy(Answer("HTTP/1.0 200 OK\r\n\r\n"));
  UseHttpTunnel(proxy.Port());
  App().proxy.nameEnab = 1;
  // A CR LF that would add a header line, a blank, and an empty name are each refused before the
  // proxy is reached, as the zero accepted count below shows.
  for (const char* host : {"evil\r\nX-Injected: 1", "two words", ""}) {
    EXPECT_EQ(HttpTunnelConnect(Window(), host, 80, "Download", false), platform::kNoSocket);
  }
  EXPECT_EQ(proxy.Accepted(), 0);
  // Only the first notice, from the name holding CR LF, is checked.
  EXPECT_EQ(Notices().at(0),
            "ProxyError text=*** HTTP proxy connect refused: the host name holds blanks or control characters.");
}

// The counter reports the end at a line feed that follows an earlier line feed with only carriage
// returns between them. Any other byte in between starts over. For example, "a\n\r\r\r\n" ends at
// index 5, while "a\nb\n" never ends.
TEST(HeaderEndCounter, EndsAtTwoLineFeedsWithOnlyCarriageReturnsBetween) {
  struct Row {
    const char* bytes;
    int endsAt;  // index of the byte that ends the header, -1 none
  };
  const Row rows[] = {
      {"a\r\n\r\n", 4}, {"a\n\n", 2}, {"a\n\r\n", 3}, {"a\n\r\r\r\n", 5}, {"a\nb\n", -1}, {"\n\n", 1}, {"a\r\r", -1},
  };
  for (const Row& row : rows) {
    HeaderEndCounter counter;
    int endedAt = -1;
    // The loop stops at the first true result, so endedAt is the index of the byte that ended the
    // header.
    for (int i = 0; row.bytes[i] && endedAt < 0; ++i)
      if (counter.Take(static_cast<uint8_t>(row.bytes[i]))) endedAt = i;
    EXPECT_EQ(endedAt, row.endsAt) << row.bytes;
  }
}
