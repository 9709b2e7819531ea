#include "net/proxy_config.h"

#include <atomic>
#include <thread>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "tests/support/app_fixture.h"

namespace {
ProxySettings Settings(int httpEnab, int sockEnab, int nameEnab = 2, int sockAuth = 0) {
  ProxySettings p;
  p.httpEnab = httpEnab;
  p.sockEnab = sockEnab;
  p.nameEnab = nameEnab;
  p.sockAuth = sockAuth;
  return p;
}
ProxySettings ClassicProxy(const char* host, const char* user, const char* pass) {
  ProxySettings p;
  p.httpEnab = 3;
  p.httpHost = host;
  p.httpPort = 3128;
  p.httpUser = user;
  p.httpPass = pass;
  return p;
}
}  // namespace

TEST(ProxyModeLabel, SixModes) {
  struct Row {
    ProxySettings settings;
    const char* label;
  };
  const Row rows[] = {
      {Settings(3, 0), "HTTP proxy classic"},
      {Settings(1, 0), "HTTP proxy tunnel"},
      {Settings(0, 4, 2), "SOCKS 4a"},
      {Settings(0, 4, 1), "SOCKS 4a"},
      {Settings(0, 4, 0), "SOCKS 4"},
      {Settings(0, 5, 0), "SOCKS 5"},
      {Settings(0, 0), "Direct Connect"},
      {Settings(0, 1), "Direct Connect"},  // version 5 chosen, SOCKS off
      {Settings(2, 0), "Direct Connect"},  // classic chosen, HTTP off
  };
  for (const Row& row : rows)
    EXPECT_STREQ(ProxyModeLabel(row.settings), row.label) << row.settings.httpEnab << "/" << row.settings.sockEnab;
}

TEST(ProxyDialog, ControlsFollowTheMode) {
  struct Row {
    ProxySettings settings;
    bool socks, password;
  };
  const Row rows[] = {
      {Settings(0, 5, 2, 1), true, true},
      {Settings(0, 5, 2, 0), true, false},   // no authentication
      {Settings(0, 4, 2, 1), true, false},   // version 4
      {Settings(0, 1, 2, 1), true, false},   // SOCKS off
      {Settings(1, 5, 2, 1), false, false},  // HTTP on: all SOCKS controls off
  };
  for (const Row& row : rows) {
    ProxyDialogControls controls = ProxyDialogEnables(row.settings);
    EXPECT_EQ(controls.socks, row.socks);
    EXPECT_EQ(controls.socksPassword, row.password);
  }
}

class ProxyForHttpClients : public AppTest {};

TEST_F(ProxyForHttpClients, PrefixAndHeaderOnlyInClassicModeWithAProxy) {
  ProxySettings& p = App().proxy;
  p.httpHost = "proxy.local";
  p.httpPort = 3128;
  p.httpUser = "user";
  p.httpPass = "pass";
  struct Row {
    int httpEnab;
    const char* host;
    unsigned port;
    const char* prefix;
    bool header;
  };
  const Row rows[] = {
      {3, "www.example.com", 80, "http://www.example.com:80", true},
      {3, "www.example.com", 65535, "http://www.example.com:65535", true},
      {3, "", 80, "", true},
      {3, "www.example.com", 0, "", true},
      {1, "www.example.com", 80, "", false},  // tunnel: the tunnel request carries the header itself
      {0, "www.example.com", 80, "", false},
  };
  for (const Row& row : rows) {
    p.httpEnab = row.httpEnab;
    RebuildProxyAuthHeader(p);
    EXPECT_EQ(HttpProxyPrefix(row.host, row.port), row.prefix) << row.httpEnab << " " << row.host;
    EXPECT_EQ(ProxyAuthHeader(), row.header ? "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n" : "");
  }
  p.httpEnab = 3;
  p.httpPort = 0;
  EXPECT_EQ(ProxyConfigured(), 0);
  EXPECT_EQ(HttpProxyPrefix("www.example.com", 80), "");
  p.httpPort = 3128;
  p.httpHost = "";
  EXPECT_EQ(ProxyConfigured(), 0);
  p.httpHost = "proxy.local";
  EXPECT_EQ(ProxyConfigured(), 1);
}

// With classic HTTP and SOCKS both stored as on, HTTP clients go through
// SOCKS: the absolute URL and the HTTP proxy's credentials would reach the
// origin server, so neither is given.
TEST_F(ProxyForHttpClients, NothingForTheHttpProxyWhenSocksCarriesTheConnection) {
  ProxySettings p = ClassicProxy("proxy.local", "user", "pass");
  p.sockEnab = 4;
  p.sockHost = "socks.local";
  p.sockPort = 1080;
  StoreProxySettings(p);
  EXPECT_EQ(HttpProxyPrefix("www.example.com", 80), "");
  EXPECT_EQ(ProxyAuthHeader(), "");
  p.sockHost = "";  // SOCKS without a host: the classic proxy carries it again
  StoreProxySettings(p);
  EXPECT_EQ(HttpProxyPrefix("www.example.com", 80), "http://www.example.com:80");
  EXPECT_EQ(ProxyAuthHeader(), "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n");
}

// A dialog may store new proxy settings while a worker builds its request: the
// worker sees the old record or the new one, never a mixture.
TEST_F(ProxyForHttpClients, AWorkerReadsWholeSettingsWhileADialogStoresThem) {
  ProxySettings a = ClassicProxy("proxy-a.local", "first-user-with-a-long-name-that-outgrows-small-strings", "first");
  ProxySettings b = ClassicProxy("proxy-b.local", "second", "second-password-that-is-also-rather-long");
  RebuildProxyAuthHeader(a);
  RebuildProxyAuthHeader(b);
  StoreProxySettings(a);
  std::atomic<bool> stop{false};
  std::thread dialog([&] {
    for (int i = 0; !stop.load(); ++i) StoreProxySettings(i % 2 ? a : b);
  });
  int mixed = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string header = ProxyAuthHeader();
    if (header != a.authHeader && header != b.authHeader) ++mixed;
  }
  stop = true;
  dialog.join();
  EXPECT_EQ(mixed, 0);
}
