// The [Proxy] settings as the network layer reads them.
#include "core/proxy_settings.h"

#include "core/app_record.h"
#include "core/settings.h"
#include "net/proxy_config.h"
#include "tests/support/app_fixture.h"

using ProxySettingsTest = AppTest;

TEST_F(ProxySettingsTest, DefaultsFromAnEmptyFile) {
  ProxySettings p;
  LoadProxySettings(p);
  EXPECT_EQ(p.httpEnab, 0);
  EXPECT_EQ(p.httpHost, "");
  EXPECT_EQ(p.httpPort, 8001);
  EXPECT_EQ(p.sockEnab, 0);
  EXPECT_EQ(p.sockPort, 1080);
  EXPECT_EQ(p.sockUser, "anonymous");
  EXPECT_EQ(p.sockPass, "");
  EXPECT_EQ(p.nameEnab, 2);
  EXPECT_EQ(p.timeoutSeconds, 30);
  EXPECT_EQ(p.authHeader, "");
  EXPECT_STREQ(ProxyModeLabel(p), "Direct Connect");
}

TEST_F(ProxySettingsTest, StoredValuesAndTheirCorrections) {
  struct Row {
    const char* lines;
    int nameEnab;
    int timeout;
  };
  const Row rows[] = {
      {"ProxTimeout=0x5\r\n", 2, 15},                      // below the floor
      {"ProxTimeout=0x3C\r\n", 2, 60},
      {"ProxTimeout=0x7FFFFFFF\r\n", 2, 99999},          // above the ceiling: its milliseconds would overflow
      {"ProxNameEnab=0x0\r\n", 0, 30},
      {"ProxNameEnab=0x1\r\n", 1, 30},
      {"ProxNameEnab=0xFFFFFFFF\r\n", 2, 30},              // negative
      {"ProxNameEnab=0x0\r\nProxSockEnab=0x6\r\n", 2, 30},  // the legacy flag forces 2
  };
  for (const Row& row : rows) {
    WriteIni(std::string("[Proxy]\r\n") + row.lines);
    ProxySettings p;
    LoadProxySettings(p);
    EXPECT_EQ(p.nameEnab, row.nameEnab) << row.lines;
    EXPECT_EQ(p.timeoutSeconds, row.timeout) << row.lines;
  }
}

TEST_F(ProxySettingsTest, SaveAndLoadKeepEveryKey) {
  ProxySettings p;
  p.httpEnab = 3;
  p.httpHost = "proxy.example.net";
  p.httpPort = 3128;
  p.httpUser = " spaced\\user\t";  // escaped on disk
  p.httpPass = "p@ss word";
  p.sockEnab = 5;
  p.sockHost = "socks.example.net";
  p.sockPort = 1081;
  p.sockUser = "alice";
  p.sockPass = "s3cret";
  p.sockAuth = 1;
  p.nameEnab = 1;
  p.timeoutSeconds = 45;
  ASSERT_TRUE(SaveProxySettings(p));
  EXPECT_EQ(ReadIniInt("Proxy", "ProxHttpEnab", -1), 3);
  EXPECT_EQ(ReadIniString("Proxy", "ProxHttpPort", ""), "0xC38");
  EXPECT_EQ(ReadIniString("Proxy", "ProxSockPass", "").find("s3cret"), std::string::npos);  // hidden

  ProxySettings q;
  LoadProxySettings(q);
  EXPECT_EQ(q.httpEnab, 3);
  EXPECT_EQ(q.httpHost, "proxy.example.net");
  EXPECT_EQ(q.httpPort, 3128);
  EXPECT_EQ(q.httpUser, " spaced\\user\t");
  EXPECT_EQ(q.httpPass, "p@ss word");
  EXPECT_EQ(q.sockEnab, 5);
  EXPECT_EQ(q.sockHost, "socks.example.net");
  EXPECT_EQ(q.sockPort, 1081);
  EXPECT_EQ(q.sockUser, "alice");
  EXPECT_EQ(q.sockPass, "s3cret");
  EXPECT_EQ(q.sockAuth, 1);
  EXPECT_EQ(q.nameEnab, 1);
  EXPECT_EQ(q.timeoutSeconds, 45);
  EXPECT_EQ(q.authHeader, p.authHeader);
}

TEST_F(ProxySettingsTest, AuthorisationHeaderNeedsTheProxyOnAndBothCredentials) {
  struct Row {
    int httpEnab;
    const char* user;
    const char* pass;
    const char* header;
  };
  const Row rows[] = {
      {1, "Aladdin", "open sesame", "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"},
      {3, "user", "pass", "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n"},
      {0, "user", "pass", ""},
      {1, "", "pass", ""},
      {1, "user", "", ""},
  };
  for (const Row& row : rows) {
    ProxySettings p;
    p.httpEnab = row.httpEnab;
    p.httpUser = row.user;
    p.httpPass = row.pass;
    ASSERT_TRUE(SaveProxySettings(p));
    EXPECT_EQ(p.authHeader, row.header);
    ProxySettings q;
    LoadProxySettings(q);
    EXPECT_EQ(q.authHeader, row.header);
  }
}

// The one-byte lengths of the SOCKS 5 sub-negotiation always fit: the longest
// stored user name is 255 characters, the longest password 254.
TEST_F(ProxySettingsTest, UserNamesAndPasswordsAreBounded) {
  ProxySettings p;
  p.sockUser = std::string(300, 'u');
  p.sockPass = std::string(300, 'p');
  p.httpUser = std::string(300, 'h');
  p.httpPass = std::string(300, 'q');
  EXPECT_EQ(p.sockUser.size(), kSocksUserMax);
  EXPECT_EQ(p.sockPass.size(), kSocksPassMax);
  EXPECT_EQ(p.httpUser.size(), kHttpUserMax);
  EXPECT_EQ(p.httpPass.size(), kHttpPassMax);
  ASSERT_TRUE(SaveProxySettings(p));
  ProxySettings q;
  LoadProxySettings(q);
  EXPECT_EQ(q.sockUser, std::string(255, 'u'));
  EXPECT_EQ(q.sockPass, std::string(254, 'p'));
  EXPECT_EQ(q.httpUser, std::string(64, 'h'));
  EXPECT_EQ(q.httpPass, std::string(63, 'q'));
}
