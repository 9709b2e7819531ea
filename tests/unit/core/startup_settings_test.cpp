/*
 * Tests how settings are read at start-up into the process-wide AppRecord. ReadStartupSettings
 * covers the account, rooms, version migration, code page and welcome text. LoadOptions covers the
 * numeric options listed in options.def, the text options, value ranges, and the proxy and speech
 * rules. Each test writes the file with WriteIni or the Write helpers, reads it, then inspects
 * App() or the file. The record outlives each call, so looping tests reset App().options or
 * recreate the record between cases to keep one case's values out of the next.
 */
#include "core/startup_settings.h"

#include <gtest/gtest.h>

#include "core/app_record.h"
#include "core/load_options.h"
#include "core/service_hosts.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "tests/support/app_fixture.h"

namespace {

using StartupSettings = AppTest;

// The value of the numeric [Options] key `key` in the record.
int32_t OptionNamed(const Options& o, std::string_view key) {
// options.def expands to one OPTION(name, default) per numeric field; here each one becomes a key
// comparison that returns that field.
#define OPTION(name, def) \
  if (key == #name) return o.name;
#include "core/options.def"
#undef OPTION
  // An unknown key records a failure and returns INT32_MIN, so the caller's comparison fails
  // visibly too.
  ADD_FAILURE() << "no option " << key;
  return INT32_MIN;
}

TEST_F(StartupSettings, AFreshFileGivesTheDefaultsAndTheCurrentVersion) {
  std::string welcome = ReadStartupSettings();
  // The trailing blank is where "(autoupdate)" goes when automatic updates are on.
  EXPECT_EQ(welcome, "Welcome to Corvelle (build 226) ");
  const AppRecord& app = App();
  EXPECT_EQ(app.chatName, "Your_Name_Here");
  EXPECT_EQ(app.chatPassword.str(), "pqtzdxzajx9ep2kip9m7jreofh8bdmr6") << "a missing password keeps the built-in one";
  EXPECT_EQ(app.chatServer.str(), service::kDefaultChatServer);
  EXPECT_EQ(app.currentRoom, "Chat Central");
  EXPECT_EQ(app.homeRoom, "Chat Central");
  EXPECT_EQ(app.userAgent.str(), "Mozilla/4.0 [en] (Corvelle)");
  // The current build is written back as hex: 0xE2 is 226.
  EXPECT_EQ(ReadIniString("Options", "Version", ""), "0xE2");
  EXPECT_EQ(app.proxy.sockUser, "anonymous");
  EXPECT_EQ(app.proxy.timeoutSeconds, 30);
}

// Every key whose owner names a default starts at it when the file is empty.
TEST_F(StartupSettings, EveryKeyStartsAtItsDefault) {
  ReadStartupSettings();
  const AppRecord& app = App();
  struct Number {
    const char* key;
    int32_t value;
  } numbers[] = {
      {"Port", 8001},         {"PingMinutes", 13},     {"Delay", 10000},       {"ProtoByte", 381},
      {"AuthPort", 80},       {"AuthPost", 1},         {"MaxLines", 1000},     {"Zoom", 64},
      {"Depth", 4},           {"FontMin", 6},          {"FontMax", 30},        {"ShowVBar", 1},
      {"LaySeq", 22737},      {"Meter", 6},            {"MarqueeSpeed", 100},  {"ExpireIgnore", 7},
      {"GrpIgnDays", 30},     {"ShowBuddyMode", 23},   {"AutoAway", 15},       {"MakeMaxU", 40},
      {"PMPopup", 1},         {"PMBudsNoAsk", 1},      {"InvBudsOnly", 1},     {"PMSlideIn", 1},
      {"PMOnTop", 1},         {"PMColors", 1},         {"PMLineSnd", 1},       {"PMFlash", 1},
      {"PMKeepOpen", 1},      {"PMNumber", 0},         {"PMKeyEnab", 0},       {"HiliteBud", 1},
      {"AllowBeep", 1},       {"AllowAdult", 1},       {"VoxDock", 1},         {"MammaChats", -60},
      {"Mirror", 0},          {"AltLaunch", 0},        {"AutoCloseXfer", 0},   {"PlayNum", 0},
  };
  // Each key is looked up through OptionNamed, so a misspelt key fails instead of being skipped.
  for (const auto& n : numbers) EXPECT_EQ(OptionNamed(app.options, n.key), n.value) << n.key;
  struct Text {
    const char* key;
    std::string value;
    std::string actual;
  } texts[] = {
      {"NameBeep", "%NAME%", app.nameBeep.str()},
      {"PMKey", "TRUVEX", app.pmKey.str()},
      {"LogFile", "CRVLLOG.TXT", app.logFile.str()},
      {"PlayNam", "PLAY.TXT", app.playNam.str()},
      {"AwayMsg", "not available", app.awayMsg.str()},
      {"Neighborhood", "Friends", app.neighborhood.str()},
      {"WaveDir", ".\\", app.waveDir.str()},
      {"XferDir", ".\\", app.xferDir.str()},
      {"AuthHost", service::kAuthHosts[0], app.authHost.str()},
      {"LastPOP3", service::kDefaultPop3Host, app.lastPop3.str()},
      {"LastSMTP", service::kDefaultSmtpHost, app.lastSmtp.str()},
      {"MotdKey", "", app.motdKey.str()},
      {"GrpIgnVeto", "", app.grpIgnVeto.str()},
      {"Blend", "", app.blend.str()},
      {"[TTS] Triggers", "", app.ttsTriggers.str()},
  };
  for (const auto& t : texts) EXPECT_EQ(t.actual, t.value) << t.key;
  // The built-in private-message text spells out the default PMKey with spaces.
  EXPECT_NE(app.pmMsg.str().find("T R U V E X"), std::string::npos);
  EXPECT_EQ(app.debugFlags, 0);
  EXPECT_EQ(app.debugOctal, 1);
  EXPECT_EQ(app.debugScroll, 1);
  EXPECT_EQ(app.ttsDfltSpeed, 175);
  EXPECT_EQ(app.ttsFastSpeed, 350);
}

TEST_F(StartupSettings, TextKeysAreReadAsText) {
  WriteIni(
      "[Options]\r\nAwayMsg=gone fishing\r\nMotdKey=motd\r\nGrpIgnVeto=http://example.net/never.txt\r\n"
      "GrpIgnList=C:\\lists\\ignore.txt\r\nNeighborhood=Music\r\nLastPOP3=pop.example.net\r\n"
      "Blend=0x010000FF,0x00FF00,\r\nPMKey=\\ magic\\040\r\n[TTS]\r\nTriggers=hello,%NAME%\r\n");
  LoadOptions(true);
  EXPECT_EQ(App().awayMsg.str(), "gone fishing");
  EXPECT_EQ(App().motdKey.str(), "motd");
  EXPECT_EQ(App().grpIgnVeto.str(), "http://example.net/never.txt");
  EXPECT_EQ(App().grpIgnList.str(), "C:\\lists\\ignore.txt");
  EXPECT_EQ(App().neighborhood.str(), "Music");
  EXPECT_EQ(App().lastPop3.str(), "pop.example.net");
  EXPECT_EQ(App().blend.str(), "0x010000FF,0x00FF00,");
  EXPECT_EQ(App().pmKey.str(), " magic ") << "PMKey is escaped";
  EXPECT_EQ(App().ttsTriggers.str(), "hello,%NAME%");
}

// A missing key keeps the built-in value. A present value that fails the hidden check, whether
// empty or too short, reads as zeros, which is an empty password.
TEST_F(StartupSettings, TheStoredPasswordOrTheBuiltInOne) {
  struct Case {
    const char* ini;
    const char* password;
  } cases[] = {
      {"", "pqtzdxzajx9ep2kip9m7jreofh8bdmr6"},                   // missing: the built-in default
      {"[Options]\r\nPass=\r\n", ""},                              // present but damaged: empty
      {"[Options]\r\nPass=0102\r\n", ""},
  };
  for (const auto& c : cases) {
    // A fresh record for each case, so a password from the previous case cannot linger.
    DestroyAppRecord();
    ASSERT_TRUE(CreateAppRecord());
    WriteIni(c.ini);
    ReadStartupSettings();
    EXPECT_EQ(App().chatPassword.str(), c.password) << c.ini;
  }
  MainIni().WriteHiddenText("Options", "Pass", "s3cret", 32);
  ReadStartupSettings();
  EXPECT_EQ(App().chatPassword.str(), "s3cret");
}

// The record may be destroyed and created again in one process (a test, a
// restart of the subsystems): the new one starts from the built-in defaults.
TEST_F(StartupSettings, ASecondRecordStartsFromTheDefaultsAgain) {
  const char* custom = "[Options]\r\nNameBeep=beep\r\nPMKey=KEY\r\nLogFile=x.log\r\nResolveIP=(*.x)\r\n";
  WriteIni(custom);
  LoadOptions(true);
  ASSERT_EQ(App().nameBeep.str(), "beep");
  // Destroying and recreating the record brings back the built-in texts, including the proxy user.
  DestroyAppRecord();
  ASSERT_TRUE(CreateAppRecord());
  WriteIni("");
  LoadOptions(true);
  EXPECT_EQ(App().nameBeep.str(), "%NAME%");
  EXPECT_EQ(App().pmKey.str(), "TRUVEX");
  EXPECT_EQ(App().logFile.str(), "CRVLLOG.TXT");
  EXPECT_NE(App().resolveIP.str().find("http://"), std::string::npos);
  EXPECT_EQ(App().proxy.sockUser, "anonymous");
  // Stopping (at exit) restores the defaults too.
  WriteIni(custom);
  LoadOptions(true);
  // LoadOptions(false) also restores the built-in texts, even though the file still holds custom
  // values.
  LoadOptions(false);
  EXPECT_EQ(App().nameBeep.str(), "%NAME%");
  EXPECT_EQ(App().pmKey.str(), "TRUVEX");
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
  // Version 226 is current, so no migration step changes these values.
  WriteIniInt("Options", "Version", 226);
  ReadStartupSettings();
  EXPECT_EQ(App().chatName, "a_name_that_is_longer_than_thirt") << "cut at 32 characters";
  EXPECT_EQ(App().chatPassword.str(), "s3cret");
  EXPECT_EQ(App().currentRoom, "Home Sweet Home") << "an empty last room falls back to the home room";
  EXPECT_EQ(App().homeRoom, "Home Sweet Home");
  EXPECT_EQ(App().chatServer.str(), service::kDefaultChatServer) << "the generic host is replaced";
}

// Below 198, bit 0x08 of Style is cleared and saved (0x3F becomes 0x37). Below 225, the retired
// chat server is replaced by the default one and the port goes back to 8001. In every case Version
// is rewritten as 226.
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
    // The record persists across cases, so its options and server are reset before each read.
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

// CodePage counts only when UseCodePage is set. 0, or a number that is not a code page, falls back
// to 1252.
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
    // On Windows the fallback is the system code page, so only the explicit 1251 case is compared
    // there.
    if (c.expected == 1252) continue;  // the system's ANSI code page may differ
#endif
    EXPECT_EQ(App().codePage, c.expected) << c.ini;
  }
}

// StripReps 3 becomes 1: bit 0x2 is a one-time flag cleared at start-up and written back.
TEST_F(StartupSettings, ClearsTheOneTimeSpamFlag) {
  WriteIni("[Spam]\r\nStripReps=0x3\r\n");
  ReadStartupSettings();
  EXPECT_EQ(ReadIniInt("Spam", "StripReps", 0), 1);
}

// ProxTimeout has a floor of 15 and defaults to 30. ProxNameEnab defaults to 2 and keeps an
// explicit 0 unless the legacy SockEnab bit forces 2.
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
    // Resets the stored proxy, so nothing from the previous case remains.
    StoreProxySettings(ProxySettings{});
    LoadOptions(true);
    EXPECT_EQ(App().proxy.timeoutSeconds, c.timeout) << c.ini;
    EXPECT_EQ(App().proxy.nameEnab, c.nameEnab) << c.ini;
  }
}

// A hand-edited or damaged file cannot push a value outside the range that its
// users handle.
TEST_F(StartupSettings, LoadOptionsKeepsValuesInTheirRanges) {
  // The ranges shown: Zoom 2..4096, Depth 0..8, FontMin at least 6, FontMax at most 30, LineSpace
  // 0..16, InPtSize 8..24, GrpIgnDays 0..999 and MakeMaxU 1..99. Mirror accepts only certain
  // values and otherwise becomes 0. ColorScheme and LaySeq fall back to 2 and 22737 when out of
  // range.
  struct Case {
    const char* line;
    const char* key;
    int32_t expected;
  } cases[] = {
      {"Zoom=0x0", "Zoom", 2},
      {"Zoom=0xFFFFFFFF", "Zoom", 2},
      {"Zoom=0x100000", "Zoom", 4096},
      {"Zoom=0x80", "Zoom", 128},
      {"Depth=0x20", "Depth", 8},
      {"Depth=0xFFFFFFFE", "Depth", 0},
      {"Depth=0x0", "Depth", 0},
      {"FontMin=0x1", "FontMin", 6},
      {"FontMax=0x64", "FontMax", 30},
      {"LineSpace=0x40", "LineSpace", 16},
      {"LineSpace=0xFFFFFFFF", "LineSpace", 0},
      {"InPtSize=0x2", "InPtSize", 8},
      {"InPtSize=0x30", "InPtSize", 24},
      {"GrpIgnDays=0x1000", "GrpIgnDays", 999},
      {"GrpIgnDays=0xFFFFFFFF", "GrpIgnDays", 0},
      {"MakeMaxU=0x0", "MakeMaxU", 1},
      {"MakeMaxU=0x100", "MakeMaxU", 99},
      {"Mirror=0x3", "Mirror", 0},
      {"Mirror=0xFFFFFFFF", "Mirror", 0},
      {"Mirror=0x2", "Mirror", 2},
      {"ColorScheme=0x5", "ColorScheme", 2},
      {"ColorScheme=0xFFFFFFFF", "ColorScheme", 2},
      {"ColorScheme=0x1", "ColorScheme", 1},
      {"LaySeq=0x0", "LaySeq", 22737},
      {"LaySeq=0x1869F", "LaySeq", 22737},  // 99999
      {"LaySeq=0x4E3C", "LaySeq", 20028},   // octal 47074 is inside the range
  };
  for (const auto& c : cases) {
    App().options = Options{};
    // Every case also writes an empty UserAgent, which is checked once after the loop.
    WriteIni(std::string("[Options]\r\n") + c.line + "\r\nUserAgent=\r\n");
    LoadOptions(true);
    EXPECT_EQ(OptionNamed(App().options, c.key), c.expected) << c.line;
  }
  EXPECT_EQ(App().userAgent.str(), "Mozilla/4.0 [en] (Corvelle)") << "an empty user agent restores the default";
}

// The fast rate is raised to the normal one (100 becomes 200), and the low bit of Speaking is
// cleared (0x1F becomes 0x1E).
TEST_F(StartupSettings, SpeechRatesAndStateFollowTheirRules) {
  WriteIni("[TTS]\r\nDfltSpeed=0xC8\r\nFastSpeed=0x64\r\nSpeaking=0x1F\r\n");
  LoadOptions(true);
  EXPECT_EQ(App().ttsDfltSpeed, 200);
  EXPECT_EQ(App().ttsFastSpeed, 200) << "the fast rate is never below the normal one";
  EXPECT_EQ(App().ttsSpeaking, 0x1E) << "speech is off at start-up; its options stay";
}

// The header is built only while the HTTP proxy is on and both a user and a password are set. p
// refers to App().proxy, so LoadOptions refills it in place.
TEST_F(StartupSettings, ProxyAuthorisationHeaderNeedsUserAndPassword) {
  ProxySettings& p = App().proxy;
  p.httpEnab = 3;
  p.httpUser = "user";
  p.httpPass = "pass";
  ASSERT_TRUE(SaveProxySettings(p));
  EXPECT_EQ(p.authHeader, "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n");
  // Clearing p shows that the password and header come back from the file, not from memory.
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
