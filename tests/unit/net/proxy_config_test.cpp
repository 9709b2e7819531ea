#include "net/proxy_config.h"

#include "core/app_record.h"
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
