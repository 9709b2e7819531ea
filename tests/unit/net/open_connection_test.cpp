/*
 * Tests OpenConnection's retry schedule, its route choice and its "PROXY" debug lines, and
 * ChooseProxyRoute over stored proxy settings. Connections go either to ports from UnusedPort,
 * where every attempt fails, or to echo and scripted TestTcpServer instances. The fixture records
 * pauses between attempts in 100 ms steps instead of sleeping, except in one timed test. Schedule
 * turns the recorded events into a list of failures and steps. OnSleep hooks start a server or
 * mark the program as closing in the middle of a pause.
 */
#include "net/open_connection.h"

#include "net/proxy_config.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"

namespace {

class OpenConnectionTest : public NetTest {
 protected:
  // The events from the first failed attempt on: "fail" for each attempt's
  // Failed progress, the pauses as they were taken.
  std::vector<std::string> Schedule(const char* action) const {
    std::vector<std::string> schedule;
    for (const std::string& e : Events()) {
      // Only this action's Failed progress and the sleep steps are kept. The text after "sleep: "
      // is the length of the step in milliseconds.
      if (e == std::string("status: Failed subject=") + action)
        schedule.push_back("fail");
      else if (e.rfind("sleep: ", 0) == 0)
        schedule.push_back(e.substr(7));
    }
    return schedule;
  }
};

}  // namespace

TEST_F(OpenConnectionTest, RetriesARefusingHostWithDoublingPauses) {
  App().options.RetryConnect = 3;
  EXPECT_EQ(OpenConnection(Window(), "127.0.0.1", UnusedPort(), false, "Chat", false), platform::kNoSocket);
  // Four attempts; 100, 200 and 400 ms between them, slept in 100 ms steps.
  EXPECT_EQ(Schedule("Chat"), (std::vector<std::string>{"fail", "100", "fail", "100", "100", "fail", "100", "100",
                                                        "100", "100", "fail"}));
  EXPECT_EQ(Notices().size(), 4u);  // one an attempt
}

TEST_F(OpenConnectionTest, PausesStopGrowingAtTenSeconds) {
  App().options.RetryConnect = 9;
  OpenConnection(Window(), "127.0.0.1", UnusedPort(), false, "Chat", false);
  std::vector<unsigned> pauses;
  unsigned current = 0;
  // Steps between two "fail" entries are summed back into one pause. The first "fail" finds
  // current at 0 and adds nothing, and the last attempt's "fail" closes the ninth pause. For
  // example, the pauses double from 100 to 6400, and the next one, 12800, is held at 10000.
  for (const std::string& step : Schedule("Chat")) {
    if (step == "fail") {
      if (current) pauses.push_back(current);
      current = 0;
    } else {
      current += static_cast<unsigned>(std::stoul(step));
    }
  }
  EXPECT_EQ(pauses, (std::vector<unsigned>{100, 200, 400, 800, 1600, 3200, 6400, 10000, 10000}));
}

TEST_F(OpenConnectionTest, NoRetriesMeansOneAttempt) {
  // Zero and a negative count both mean a single attempt with no pause, so the two calls record
  // only two failures.
  for (int retries : {0, -5}) {
    App().options.RetryConnect = retries;
    EXPECT_EQ(OpenConnection(Window(), "127.0.0.1", UnusedPort(), false, "Chat", false), platform::kNoSocket);
  }
  EXPECT_EQ(Schedule("Chat"), (std::vector<std::string>{"fail", "fail"}));
}

TEST_F(OpenConnectionTest, ClosingTheProgramEndsThePauseWithoutAnotherAttempt) {
  App().options.RetryConnect = 5;
  int steps = 0;
  OnSleep([&](unsigned) {
    // OnSleep runs after each recorded step. Step 1 is the whole 100 ms first pause, and step 2 is
    // the first step of the 200 ms pause. Once closing is set, the pause ends and no third attempt
    // is made.
    if (++steps == 2) App().closing = true;  // during the second pause (200 ms)
  });
  EXPECT_EQ(OpenConnection(Window(), "127.0.0.1", UnusedPort(), false, "Chat", false), platform::kNoSocket);
  EXPECT_EQ(Schedule("Chat"), (std::vector<std::string>{"fail", "100", "fail", "100"}));
}

TEST_F(OpenConnectionTest, ALaterAttemptThatSucceedsGivesItsSocket) {
  App().options.RetryConnect = 3;
  uint16_t port = UnusedPort();
  std::unique_ptr<TestTcpServer> server;
  OnSleep([&](unsigned) {
    // The server starts on that port during the first pause step, so the second attempt connects
    // and no further pause follows.
    if (!server) server = std::make_unique<TestTcpServer>(TestTcpServer::EchoScript(), port);
  });
  platform::Socket s = OpenConnection(Window(), "127.0.0.1", port, false, "Chat", false);
  ASSERT_NE(s, platform::kNoSocket);
  ASSERT_TRUE(server && server->Listening());
  EXPECT_EQ(Schedule("Chat"), (std::vector<std::string>{"fail", "100"}));
  // SendAll reports success as 1, while RecvAll returns the count of the two echoed bytes.
  EXPECT_EQ(SendAll(s, "hi", 2), 1);
  char reply[2];
  EXPECT_EQ(RecvAll(Window(), s, reply, 2, "Chat"), 2);
  CloseQuiet(s);
}

// A real wait, measured loosely: the pauses between four attempts add up to
// 700 ms; the bounds leave room for a slow machine without letting a schedule
// without pauses pass.
TEST_F(OpenConnectionTest, RealPausesTakeTheirTime) {
  SleepForReal();
  App().options.RetryConnect = 3;
  auto start = std::chrono::steady_clock::now();
  OpenConnection(Window(), "127.0.0.1", UnusedPort(), false, "Chat", false);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(ms, 690);
  EXPECT_LT(ms, 20000);
}

TEST_F(OpenConnectionTest, DirectRouteIsLogged) {
  TestTcpServer server(TestTcpServer::EchoScript());
  platform::Socket s = OpenConnection(Window(), "127.0.0.1", server.Port(), false, "Chat", false);
  ASSERT_NE(s, platform::kNoSocket);
  // A direct route that connects logs exactly two lines. A failed attempt ends with the FAIL form
  // of the handoff line.
  EXPECT_EQ(DebugLines(), (std::vector<std::string>{"PROXY: DIRECT connection to 127.0.0.1",
                                                    "PROXY: DIRECT connect handoff (OK)"}));
  CloseQuiet(s);
  OpenConnection(Window(), "127.0.0.1", UnusedPort(), false, "Chat", false);
  EXPECT_EQ(DebugLines().back(), "PROXY: DIRECT connect handoff (FAIL)");
}

TEST_F(OpenConnectionTest, DebugLinesOnlyWithTheProxyBit) {
  // With the proxy bit that the fixture sets now cleared, nothing is logged even when the
  // connection succeeds.
  App().debugFlags = 0;
  TestTcpServer server(TestTcpServer::EchoScript());
  CloseQuiet(OpenConnection(Window(), "127.0.0.1", server.Port(), false, "Chat", false));
  EXPECT_TRUE(DebugLines().empty());
}

TEST_F(OpenConnectionTest, ClassicModeSendsOnlyHttpConnectionsToTheProxy) {
  TestTcpServer proxy([](TestTcpServer::Peer& peer) { peer.Send("proxy"); peer.WaitForClose(); });
  TestTcpServer target([](TestTcpServer::Peer& peer) { peer.Send("target"); peer.WaitForClose(); });
  // With 3, only connections flagged as HTTP go to the proxy. The proxy sends "proxy" and the
  // target sends "target", so each read asks for that word's length, 5 or 6.
  App().proxy.httpEnab = 3;
  App().proxy.httpHost = "127.0.0.1";
  App().proxy.httpPort = proxy.Port();
  auto firstBytes = [&](bool isHttp) {
    platform::Socket s = OpenConnection(Window(), "127.0.0.1", target.Port(), isHttp, "Update", false);
    char buffer[6] = {};
    int n = RecvAll(Window(), s, buffer, isHttp ? 5 : 6, "Update");
    CloseQuiet(s);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  };
  EXPECT_EQ(firstBytes(true), "proxy");
  EXPECT_EQ(firstBytes(false), "target");
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: HTTPCLASSIC connection to 127.0.0.1 via 127.0.0.1:" +
                                        std::to_string(proxy.Port())));
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: HTTPCLASSIC connect handoff (OK)"));
}

// From the rows: SOCKS needs sockEnab 4 or 5 with a host and a port, and it wins over HTTP. HTTP
// needs httpEnab 1 or 3 with a host and a port. With 1 the tunnel is used, shown here for a
// connection that is not HTTP, and with 3 only HTTP connections take the classic route. Everything
// else goes direct.
TEST(ProxyRoute, ChosenFromTheSettings) {
  struct Row {
    int httpEnab;
    const char* httpHost;
    int httpPort;
    int sockEnab;
    const char* sockHost;
    int sockPort;
    bool isHttp;
    ProxyRoute route;
  };
  const Row rows[] = {
      {0, "", 8001, 0, "", 1080, true, ProxyRoute::Direct},
      {0, "", 8001, 4, "socks", 1080, false, ProxyRoute::Socks},
      {0, "", 8001, 5, "socks", 1080, false, ProxyRoute::Socks},
      {0, "", 8001, 4, "", 1080, false, ProxyRoute::Direct},        // SOCKS without a host
      {0, "", 8001, 4, "socks", 0, false, ProxyRoute::Direct},      // or a port
      {0, "", 8001, 3, "socks", 1080, false, ProxyRoute::Direct},   // version and legacy bits, but off
      {1, "http", 8080, 0, "", 1080, false, ProxyRoute::HttpTunnel},
      {1, "http", 0, 0, "", 1080, false, ProxyRoute::Direct},
      {1, "http", 8080, 4, "socks", 1080, false, ProxyRoute::Socks},  // both on: SOCKS wins
      {3, "http", 8080, 0, "", 1080, true, ProxyRoute::HttpClassic},
      {3, "http", 8080, 0, "", 1080, false, ProxyRoute::Direct},      // chat and mail go direct
      {3, "", 8080, 0, "", 1080, true, ProxyRoute::Direct},
      {2, "http", 8080, 0, "", 1080, true, ProxyRoute::Direct},       // classic bit without the proxy on
  };
  for (const Row& row : rows) {
    ProxySettings p;
    p.httpEnab = row.httpEnab;
    p.httpHost = row.httpHost;
    p.httpPort = row.httpPort;
    p.sockEnab = row.sockEnab;
    p.sockHost = row.sockHost;
    p.sockPort = row.sockPort;
    EXPECT_EQ(ChooseProxyRoute(p, row.isHttp), row.route)
        << row.httpEnab << " " << row.httpHost << " " << row.sockEnab << " " << row.sockHost;
  }
}
