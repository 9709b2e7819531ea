#include "core/startup_settings.h"

#include <gtest/gtest.h>

#include "core/app_record.h"
#include "core/load_options.h"
#include "core/service_hosts.h"
#include "core/settings.h"
#include "tests/support/app_fixture.h"

namespace {

using StartupSettings = AppTest;

TEST_F(StartupSettings, AFreshFileGivesTheDefaultsAndTheCurrentVersion) {
  std::string welcome = ReadStartupSettings();
  EXPECT_EQ(welcome, "Welcome to Corvelle (build 226) ");
  const AppRecord& app = App();
  EXPECT_EQ(app.chatName, "Your_Name_Here");
  EXPECT_EQ(app.chatPassword, "") << "a missing hidden password reads as empty";
  EXPECT_EQ(app.chatServer, service::kDefaultChatServer);
  EXPECT_EQ(app.currentRoom, "Chat Central");
  EXPECT_EQ(app.homeRoom, "Chat Central");
  EXPECT_EQ(app.userAgent, "Mozilla/4.0 [en] (Corvelle)");
  EXPECT_EQ(app.options.Port, 8001);
  EXPECT_EQ(app.options.PingMinutes, 13);
  EXPECT_EQ(app.options.AuthPost, 1) << "passwords go in a POST body by default";
  EXPECT_EQ(app.options.MaxLines, 1000);
  EXPECT_EQ(app.options.Zoom, 64);
  EXPECT_EQ(app.options.MammaChats, -60);
  EXPECT_EQ(ReadIniString("Options", "Version", ""), "0xE2");
  EXPECT_EQ(app.nameBeep, "%NAME%");
  EXPECT_EQ(app.pmKey, "TRUVEX");
  EXPECT_EQ(app.logFile, "CRVLLOG.TXT");
  EXPECT_NE(app.pmMsg.view().find("T R U V E X"), std::string_view::npos);
  EXPECT_EQ(app.proxy.sockUser, "anonymous");
  EXPECT_EQ(app.proxy.timeoutSeconds, 30);
}

TEST_F(StartupSettings, WelcomeMentionsAutomaticUpdates) {
  WriteIni("[Update]\r\nAuto=0x1\r\n");
  EXPECT_EQ(ReadStartupSettings(), "Welcome to Corvelle (build 226) (autoupdate)");
}

TEST_F(StartupSettings, ReadsTheAccountAndRooms) {
  MainIni().WriteHiddenText("Options", "Pass", "s3cret", 32);
  WriteIniString("Options", "Name", "a_name_that_is_longer_than_thirty_two_characters");
  WriteIniString("Options", "LastRoom", "");
  WriteIniString("Room", "0", "Home Sweet Home");
  WriteIniString("Options", "Serv", service::kGenericChatServer);
  WriteIniInt("Options", "Version", 226);
  ReadStartupSettings();
  EXPECT_EQ(App().chatName, "a_name_that_is_longer_than_thirt") << "cut at 32 characters";
  EXPECT_EQ(App().chatPassword, "s3cret");
  EXPECT_EQ(App().currentRoom, "Home Sweet Home") << "an empty last room falls back to the home room";
  EXPECT_EQ(App().homeRoom, "Home Sweet Home");
  EXPECT_EQ(App().chatServer, service::kDefaultChatServer) << "the generic host is replaced";
}

TEST_F(StartupSettings, MigratesFilesOfOlderBuilds) {
  struct Case {
    int32_t version;
    bool styleBitCleared;
    bool serverReplaced;
  } cases[] = {
      {197, true, true},
      {198, false, true},
      {224, false, true},
      {225, false, false},
      {226, false, false},
  };
  for (const auto& c : cases) {
    WriteIni("");
    WriteIniInt("Options", "Version", c.version);
    WriteIniInt("Options", "Style", 0x3F);
    WriteIniString("Options", "Serv", service::kRetiredChatServer);
    WriteIniInt("Options", "Port", 5050);
    App().options = Options{};
    App().chatServer = service::kDefaultChatServer;
    ReadStartupSettings();
    EXPECT_EQ(ReadIniInt("Options", "Version", 0), 226) << c.version;
    EXPECT_EQ(ReadIniInt("Options", "Style", 0), c.styleBitCleared ? 0x37 : 0x3F) << c.version;
    EXPECT_EQ(App().options.Style, c.styleBitCleared ? 0x37 : 0x3F) << c.version;
    EXPECT_EQ(ReadIniString("Options", "Serv", ""),
              c.serverReplaced ? service::kDefaultChatServer : service::kRetiredChatServer)
        << c.version;
    EXPECT_EQ(App().options.Port, c.serverReplaced ? 8001 : 5050) << c.version;
  }
}

TEST_F(StartupSettings, ChoosesTheCodePage) {
  struct Case {
    const char* ini;
    unsigned expected;
  } cases[] = {
      {"", 1252},
      {"[Options]\r\nCodePage=0x4E3\r\n", 1252},                    // ignored while UseCodePage is 0
      {"[Options]\r\nUseCodePage=0x1\r\nCodePage=0x4E3\r\n", 1251},  // 1251
      {"[Options]\r\nUseCodePage=0x1\r\nCodePage=0x0\r\n", 1252},
      {"[Options]\r\nUseCodePage=0x1\r\nCodePage=0x3039\r\n", 1252},  // 12345 is no code page
  };
  for (const auto& c : cases) {
    WriteIni(c.ini);
    App().options = Options{};
    ReadStartupSettings();
#ifdef _WIN32
    if (c.expected == 1252) continue;  // the system's ANSI code page may differ
#endif
    EXPECT_EQ(App().codePage, c.expected) << c.ini;
  }
}

TEST_F(StartupSettings, ClearsTheOneTimeSpamFlag) {
  WriteIni("[Spam]\r\nStripReps=0x3\r\n");
  ReadStartupSettings();
  EXPECT_EQ(ReadIniInt("Spam", "StripReps", 0), 1);
}

TEST_F(StartupSettings, LoadOptionsAppliesFloorsAndForcedValues) {
  struct Case {
    const char* ini;
    int32_t timeout, nameEnab;
  } cases[] = {
      {"[Proxy]\r\nProxTimeout=0x5\r\n", 15, 2},
      {"[Proxy]\r\nProxTimeout=0x3C\r\nProxNameEnab=0x0\r\n", 60, 0},
      {"[Proxy]\r\nProxSockEnab=0x6\r\nProxNameEnab=0x0\r\n", 30, 2},   // legacy bit forces 2
      {"[Proxy]\r\nProxNameEnab=0xFFFFFFFF\r\n", 30, 2},                 // negative becomes 2
  };
  for (const auto& c : cases) {
    WriteIni(c.ini);
    App().proxy = ProxySettings{};
    LoadOptions(true);
    EXPECT_EQ(App().proxy.timeoutSeconds, c.timeout) << c.ini;
    EXPECT_EQ(App().proxy.nameEnab, c.nameEnab) << c.ini;
  }
}

TEST_F(StartupSettings, LoadOptionsCapsDepthAndMirror) {
  WriteIni("[Options]\r\nDepth=0x20\r\nMirror=0x3\r\nUserAgent=\r\n");
  LoadOptions(true);
  EXPECT_EQ(App().options.Depth, 8);
  EXPECT_EQ(App().options.Mirror, 0);
  EXPECT_EQ(App().userAgent, "Mozilla/4.0 [en] (Corvelle)") << "an empty user agent restores the default";
}

TEST_F(StartupSettings, ProxyAuthorisationHeaderNeedsUserAndPassword) {
  ProxySettings& p = App().proxy;
  p.httpEnab = 3;
  p.httpUser = "user";
  p.httpPass = "pass";
  ASSERT_TRUE(SaveProxySettings(p));
  EXPECT_EQ(p.authHeader, "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n");
  p = ProxySettings{};
  LoadOptions(true);
  EXPECT_EQ(p.httpPass, "pass") << "the hidden password survives the file";
  EXPECT_EQ(p.authHeader, "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n");
  p.httpPass.Clear();
  RebuildProxyAuthHeader(p);
  EXPECT_EQ(p.authHeader, "");
  p.httpPass = "pass";
  p.httpEnab = 0;
  RebuildProxyAuthHeader(p);
  EXPECT_EQ(p.authHeader, "") << "no header while the HTTP proxy is off";
}

}  // namespace
