// The connection layer against real proxies: dante for SOCKS 4 and 5 (with and
// without user name and password) and tinyproxy for the HTTP tunnel and
// classic proxying. with_proxies.py starts the servers around each test (see
// CMakeLists.txt) and hands over their ports in CRV_* variables. A server that
// is missing or did not start fails its tests (run alone, without the
// launcher, every test fails), unless CRV_ALLOW_MISSING_PROXIES is set.
#include <cstdlib>

#include "net/open_connection.h"
#include "net/proxy_config.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

int EnvPort(const char* name) { return std::atoi(Env(name).c_str()); }

class RealProxy : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // A real server on a busy machine may take its time; the setting's default.
    App().proxy.timeoutSeconds = 30;
  }

  // True when the launcher started `server` ("DANTE", "DANTE_AUTH",
  // "TINYPROXY") and set `portVariable`. Otherwise the test fails, naming the
  // reason; only a developer's machine without the servers skips instead, with
  // CRV_ALLOW_MISSING_PROXIES=1 (see with_proxies.py).
  bool Require(const char* server, const char* portVariable) {
    std::string problem =
        Env("CRV_PROXY_SERVERS").empty()
            ? std::string("no proxy servers: run through tests/integration/net/with_proxies.py (ctest does)")
            : Env((std::string("CRV_") + server + "_MISSING").c_str());
    port_ = EnvPort(portVariable);
    if (problem.empty() && port_ <= 0) problem = std::string(portVariable) + " is not set";
    if (problem.empty()) return true;
    if (!Env("CRV_ALLOW_MISSING_PROXIES").empty())
      [&] { GTEST_SKIP() << problem; }();
    else
      ADD_FAILURE() << problem;
    return false;
  }

  // Connects to the echo server through OpenConnection and checks that bytes
  // come back through the proxy.
  void ExpectEcho(const char* host = "127.0.0.1") {
    platform::Socket s = OpenConnection(Window(), host, EnvPort("CRV_ECHO_PORT"), false, "Chat", false);
    ASSERT_NE(s, platform::kNoSocket) << ::testing::PrintToString(Notices());
    const std::string message = "through the proxy and back";
    EXPECT_EQ(SendAll(s, message.data(), static_cast<int>(message.size())), 1);
    std::string reply(message.size(), '\0');
    EXPECT_EQ(RecvAll(Window(), s, reply.data(), static_cast<int>(reply.size()), "Chat"),
              static_cast<int>(message.size()));
    EXPECT_EQ(reply, message);
    CloseQuiet(s);
    EXPECT_TRUE(Notices().empty()) << ::testing::PrintToString(Notices());
  }

  // Expects OpenConnection to the echo server to fail with exactly the proxy
  // error `line`.
  void ExpectRefusal(const std::string& line, const char* host = "127.0.0.1", int port = 0) {
    platform::Socket s =
        OpenConnection(Window(), host, port ? port : EnvPort("CRV_ECHO_PORT"), false, "Chat", false);
    EXPECT_EQ(s, platform::kNoSocket);
    if (s != platform::kNoSocket) CloseQuiet(s);
    EXPECT_EQ(Notices(), std::vector<std::string>{"ProxyError text=" + line});
  }

  void UseSocks(bool version5, int nameEnab) {
    App().proxy.sockEnab = version5 ? 5 : 4;
    App().proxy.sockHost = "127.0.0.1";
    App().proxy.sockPort = port_;
    App().proxy.nameEnab = nameEnab;
  }

  void UseHttp(int mode, const std::string& user = "", const std::string& pass = "") {
    App().proxy.httpEnab = mode;
    App().proxy.httpHost = "127.0.0.1";
    App().proxy.httpPort = port_;
    App().proxy.httpUser = user;
    App().proxy.httpPass = pass;
    RebuildProxyAuthHeader(App().proxy);
  }

  int port_ = 0;
};

using Dante = RealProxy;
using Tinyproxy = RealProxy;

}  // namespace

TEST_F(Dante, Socks4) {
  if (!Require("DANTE", "CRV_DANTE_PORT")) return;
  UseSocks(false, 0);
  ExpectEcho();
}

// dante does not do 4a: the name handed over is refused with code 91.
TEST_F(Dante, Socks4aNameIsRefusedByAServerWithout4a) {
  if (!Require("DANTE", "CRV_DANTE_PORT")) return;
  UseSocks(false, 1);
  ExpectRefusal("*** SOCKS error 91 connection rejected or failed.", "localhost");
}

TEST_F(Dante, Socks5) {
  if (!Require("DANTE", "CRV_DANTE_PORT")) return;
  UseSocks(true, 0);
  ExpectEcho();
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 server does not require authentication"));
}

TEST_F(Dante, Socks5ResolvesTheNameItself) {
  if (!Require("DANTE", "CRV_DANTE_PORT")) return;
  UseSocks(true, 1);
  ExpectEcho("localhost");
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 will remote resolve localhost"));
}

TEST_F(Dante, Socks5ConnectionRefusedBehindTheProxy) {
  if (!Require("DANTE", "CRV_DANTE_PORT")) return;
  UseSocks(true, 0);
  ExpectRefusal("*** SOCKS5 error 5 Connection refused.", "127.0.0.1", UnusedPort());
}

TEST_F(Dante, Socks5WithUserAndPassword) {
  if (!Require("DANTE_AUTH", "CRV_DANTE_AUTH_PORT")) return;
  UseSocks(true, 0);
  App().proxy.sockAuth = 1;
  App().proxy.sockUser = Env("CRV_DANTE_USER");
  App().proxy.sockPass = Env("CRV_DANTE_PASS");
  ExpectEcho();
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: SOCKS5 name/password accepted"));
}

TEST_F(Dante, Socks5RefusesAWrongPassword) {
  if (!Require("DANTE_AUTH", "CRV_DANTE_AUTH_PORT")) return;
  UseSocks(true, 0);
  App().proxy.sockAuth = 1;
  App().proxy.sockUser = Env("CRV_DANTE_USER");
  App().proxy.sockPass = "not the password";
  ExpectRefusal("*** SOCKS5 error  name/password incorrect.");
}

TEST_F(Dante, Socks5WithoutPasswordWhereOneIsRequired) {
  if (!Require("DANTE_AUTH", "CRV_DANTE_AUTH_PORT")) return;
  UseSocks(true, 0);
  ExpectRefusal("*** SOCKS5 error  no compatable authentication method.");
}

TEST_F(Tinyproxy, Tunnel) {
  if (!Require("TINYPROXY", "CRV_TINYPROXY_PORT")) return;
  UseHttp(1);
  ExpectEcho();
  EXPECT_TRUE(HasLine(DebugLines(), "PROXY: HTTPTUNNEL connect handoff (OK)"));
}

TEST_F(Tinyproxy, TunnelToANameTheProxyResolves) {
  if (!Require("TINYPROXY", "CRV_TINYPROXY_PORT")) return;
  UseHttp(1);
  App().proxy.nameEnab = 1;
  ExpectEcho("localhost");
}

TEST_F(Tinyproxy, TunnelToAPortTheProxyForbids) {
  if (!Require("TINYPROXY", "CRV_TINYPROXY_PORT")) return;
  UseHttp(1);
  ExpectRefusal("*** HTTP proxy failed connect to 127.0.0.1.", "127.0.0.1", EnvPort("CRV_ORIGIN_PORT"));
  bool logged403 = false;
  for (const std::string& line : DebugLines()) logged403 = logged403 || line.find("HTTP/1.0 403") != std::string::npos;
  EXPECT_TRUE(logged403);
}

TEST_F(Tinyproxy, TunnelWithAuthorisation) {
  if (!Require("TINYPROXY", "CRV_TINYPROXY_AUTH_PORT")) return;
  UseHttp(1, Env("CRV_TINYPROXY_USER"), Env("CRV_TINYPROXY_PASS"));
  ExpectEcho();
}

TEST_F(Tinyproxy, TunnelWithoutAuthorisationGets407) {
  if (!Require("TINYPROXY", "CRV_TINYPROXY_AUTH_PORT")) return;
  UseHttp(1);
  ExpectRefusal("*** HTTP proxy failed connect to 127.0.0.1.");
  bool logged = false;
  for (const std::string& line : DebugLines()) logged = logged || line.find("HTTP/1.0 407") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(Tinyproxy, TunnelWithAWrongPasswordIsRefused) {
  if (!Require("TINYPROXY", "CRV_TINYPROXY_AUTH_PORT")) return;
  UseHttp(1, Env("CRV_TINYPROXY_USER"), "wrong");
  ExpectRefusal("*** HTTP proxy failed connect to 127.0.0.1.");
  bool logged = false;  // tinyproxy answers 401 to wrong credentials
  for (const std::string& line : DebugLines()) logged = logged || line.find("HTTP/1.0 401") != std::string::npos;
  EXPECT_TRUE(logged);
}

// Classic mode: the client talks HTTP to the proxy itself with an absolute URL.
TEST_F(Tinyproxy, ClassicRequestReachesTheOrigin) {
  for (bool withAuth : {false, true}) {
    if (!Require("TINYPROXY", withAuth ? "CRV_TINYPROXY_AUTH_PORT" : "CRV_TINYPROXY_PORT")) return;
    if (withAuth)
      UseHttp(3, Env("CRV_TINYPROXY_USER"), Env("CRV_TINYPROXY_PASS"));
    else
      UseHttp(3);
    unsigned origin = static_cast<unsigned>(EnvPort("CRV_ORIGIN_PORT"));
    platform::Socket s = OpenConnection(Window(), "127.0.0.1", static_cast<int>(origin), true, "Update", false);
    ASSERT_NE(s, platform::kNoSocket);
    std::string request = "GET " + HttpProxyPrefix("127.0.0.1", origin) + "/version.txt HTTP/1.0\r\n" +
                          ProxyAuthHeader() + "\r\n";
    ASSERT_EQ(SendAll(s, request.data(), static_cast<int>(request.size())), 1);
    std::string reply(4096, '\0');
    int n = RecvAll(Window(), s, reply.data(), static_cast<int>(reply.size()), "Update");
    CloseQuiet(s);
    ASSERT_GT(n, 0);
    reply.resize(static_cast<size_t>(n));
    EXPECT_EQ(reply.rfind("HTTP/1.", 0), 0u) << reply;
    EXPECT_NE(reply.find(" 200 "), std::string::npos) << reply;
    EXPECT_NE(reply.find("origin saw GET /version.txt"), std::string::npos) << reply;
  }
}

TEST_F(Tinyproxy, ClassicRequestWithoutAuthorisationGets407) {
  if (!Require("TINYPROXY", "CRV_TINYPROXY_AUTH_PORT")) return;
  UseHttp(3);
  unsigned origin = static_cast<unsigned>(EnvPort("CRV_ORIGIN_PORT"));
  platform::Socket s = OpenConnection(Window(), "127.0.0.1", static_cast<int>(origin), true, "Update", false);
  ASSERT_NE(s, platform::kNoSocket);
  std::string request = "GET " + HttpProxyPrefix("127.0.0.1", origin) + "/x HTTP/1.0\r\n\r\n";
  ASSERT_EQ(SendAll(s, request.data(), static_cast<int>(request.size())), 1);
  char status[12] = {};
  EXPECT_EQ(RecvAll(Window(), s, status, 12, "Update"), 12);
  EXPECT_EQ(std::string(status + 8, 4), " 407");
  CloseQuiet(s);
}
