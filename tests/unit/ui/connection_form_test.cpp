/*
 * Tests the connection dialog's form. FormFromSettings turns ProxySettings and a retry count into
 * text fields. FormSwitches maps the check boxes to settings, whose mode label and enabled
 * controls are checked. CheckConnectionForm parses and cuts the texts into a choice or an error
 * message. SaveConnectionChoice puts a choice in force and writes it out, and the tests read it
 * back through ProxySnapshot, LoadProxySettings and the ini file.
 */
#include "ui/connection_form.h"

#include <gtest/gtest.h>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/proxy_config.h"
#include "tests/support/app_fixture.h"

namespace {

TEST(ConnectionForm, TheSwitchesGiveTheSixModesAndTheEnables) {
  // Rows that differ only in nameEnab tell SOCKS 4a (2) from SOCKS 4 (0). HTTP on wins over SOCKS
  // (last row). socks5 with SOCKS off gives Direct Connect, yet the SOCKS controls stay enabled.
  // The SOCKS password is enabled only for SOCKS 5 with auth.
  struct Case {
    bool httpOn, classic, socksOn, socks5, auth;
    int nameEnab;
    const char* label;
    bool socksControls, socksPassword;
  } cases[] = {
      {true, true, false, false, false, 2, "HTTP proxy classic", false, false},
      {true, false, false, false, false, 2, "HTTP proxy tunnel", false, false},
      {false, false, true, false, false, 2, "SOCKS 4a", true, false},
      {false, false, true, false, false, 0, "SOCKS 4", true, false},
      {false, false, true, true, true, 2, "SOCKS 5", true, true},
      {false, false, true, true, false, 2, "SOCKS 5", true, false},
      {false, false, false, true, true, 2, "Direct Connect", true, false},
      {true, false, true, true, true, 2, "HTTP proxy tunnel", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ConnectionForm form = FormFromSettings(ProxySettings{}, 0);
    form.httpOn = c.httpOn;
    form.httpClassic = c.classic;
    form.socksOn = c.socksOn;
    form.socks5 = c.socks5;
    form.socksAuth = c.auth;
    form.nameEnab = c.nameEnab;
    ProxySettings p = FormSwitches(form, ProxySettings{});
    EXPECT_STREQ(ProxyModeLabel(p), c.label);
    EXPECT_EQ(ProxyDialogEnables(p).socks, c.socksControls);
    EXPECT_EQ(ProxyDialogEnables(p).socksPassword, c.socksPassword);
  }
}

TEST(ConnectionForm, NumbersAreCheckedAndTextsCutToTheirFields) {
  // The defaults give the ports 8001 and 1080, the user "anonymous" and a timeout of 30. The retry
  // count 2 comes from the argument.
  ConnectionForm good = FormFromSettings(ProxySettings{}, 2);
  EXPECT_EQ(good.httpPort, "8001");
  EXPECT_EQ(good.sockPort, "1080");
  EXPECT_EQ(good.sockUser, "anonymous");
  EXPECT_EQ(good.timeout, "30");
  EXPECT_EQ(good.retryConnect, "2");

  struct Case {
    void (*edit)(ConnectionForm&);
    const char* error;
  } cases[] = {
      {[](ConnectionForm& f) { f.httpPort = "65536"; }, "The HTTP proxy port must be a number from 0 to 65535."},
      {[](ConnectionForm& f) { f.httpPort = "80a"; }, "The HTTP proxy port must be a number from 0 to 65535."},
      {[](ConnectionForm& f) { f.sockPort = ""; }, "The SOCKS proxy port must be a number from 0 to 65535."},
      {[](ConnectionForm& f) { f.sockPort = "-1"; }, "The SOCKS proxy port must be a number from 0 to 65535."},
      {[](ConnectionForm& f) { f.timeout = "soon"; }, "The proxy time-out must be a number of seconds."},
      {[](ConnectionForm& f) { f.retryConnect = "1000"; }, "The connection retries must be a number from 0 to 999."},
  };
  // Each case breaks one field of the valid form. The check then gives no choice, and the exact
  // message names that field and its range.
  for (const auto& c : cases) {
    ConnectionForm form = good;
    c.edit(form);
    FormCheck check = CheckConnectionForm(form, ProxySettings{});
    EXPECT_FALSE(check.choice);
    EXPECT_EQ(check.error, c.error);
  }

  ConnectionForm form = good;
  // A timeout of 5 comes out as 15, and spaces around a port are accepted.
  form.timeout = "5";
  form.httpPort = " 3128 ";
  form.sockUser = std::string(400, 'u');
  form.sockPass = std::string(400, 'p');
  form.httpUser = std::string(100, 'h');
  form.httpPass = std::string(100, 'q');
  form.sockHost = std::string(300, 's');
  FormCheck check = CheckConnectionForm(form, ProxySettings{});
  ASSERT_TRUE(check.choice) << check.error;
  EXPECT_EQ(check.choice->proxy.timeoutSeconds, 15);
  EXPECT_EQ(check.choice->proxy.httpPort, 3128);
  // Over-long texts are cut to 255, 254, 64, 63 and 256 bytes, field by field.
  EXPECT_EQ(check.choice->proxy.sockUser.size(), 255u);
  EXPECT_EQ(check.choice->proxy.sockPass.size(), 254u);
  EXPECT_EQ(check.choice->proxy.httpUser.size(), 64u);
  EXPECT_EQ(check.choice->proxy.httpPass.size(), 63u);
  EXPECT_EQ(check.choice->proxy.sockHost.size(), 256u);
  // The retry count of 2 is kept, since this form did not change it.
  EXPECT_EQ(check.choice->retryConnect, 2);
}

using ConnectionSave = AppTest;

TEST_F(ConnectionSave, PutsTheChoiceInForceAndWritesIt) {
  ConnectionForm form = FormFromSettings(ProxySnapshot(), App().options.RetryConnect);
  form.httpOn = true;
  form.httpClassic = false;
  form.httpHost = "proxy.example:3128";
  form.httpUser = "me";
  form.httpPass = "secret";
  form.retryConnect = "4";
  FormCheck check = CheckConnectionForm(form, ProxySnapshot());
  ASSERT_TRUE(check.choice);
  // Saving both puts the choice in force and writes it to the settings store.
  ASSERT_TRUE(SaveConnectionChoice(*check.choice));

  ProxySettings now = ProxySnapshot();
  EXPECT_EQ(now.httpEnab, 1);
  EXPECT_EQ(now.httpHost, "proxy.example:3128");
  // The HTTP user and password become a Basic Proxy-Authorization header line ending in CRLF.
  EXPECT_EQ(now.authHeader, "Proxy-Authorization: Basic bWU6c2VjcmV0\r\n");
  EXPECT_EQ(App().options.RetryConnect, 4);

  ProxySettings reread;
  // Reading the settings back shows that the choice reached the store and was not only held in
  // memory.
  LoadProxySettings(reread);
  EXPECT_EQ(reread.httpEnab, 1);
  EXPECT_EQ(reread.httpHost, "proxy.example:3128");
  EXPECT_EQ(reread.httpUser, "me");
  EXPECT_EQ(reread.httpPass, "secret");
  EXPECT_EQ(ReadIniInt("Options", "RetryConnect", 0), 4);
  // The ini holds RetryConnect in hex form.
  EXPECT_NE(ReadIniFile().find("RetryConnect=0x4"), std::string::npos);
}

}  // namespace
