// The small rules around the login: password strength, remembered name
// spellings, the identities list and its section, the settings of a login
// request and the start-up rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "protocol/identities.h"
#include "protocol/login_window.h"
#include "protocol/name_case.h"
#include "protocol/password_strength.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/recording_notices.h"

namespace {

// Six characters are the shortest length that can pass; 16 characters of one class still fail,
// while 17 characters pass whatever their mix.
TEST(PasswordStrength, ClassesLengthAndScore) {
  const struct {
    const char* password;
    bool strong;
  } rows[] = {
      {"", false},
      {"abcdef", false},              // one class
      {"abcde1", true},               // lower and digit
      {"ABCDE1", true},               // upper (1) and digit
      {"ABCDEF", false},
      {"AbCdEf", true},               // upper with lower scores 2
      {"abc!ef", true},
      {"ab1", false},                 // too short whatever the mix
      {"aaaaaaaaaaaaaaaa", false},    // 16 of one class
      {"aaaaaaaaaaaaaaaaa", true},    // 17 of anything
      {"\xE4\xF6\xFC\xE4\xF6\xFC", false},  // six lower-case umlauts: one class
      {"\xC4\xE4\xD6\xF6\xDC\xFC", true},   // upper and lower umlauts
  };
  // Streams the password into the failure message, so the row that failed can be identified.
  for (const auto& row : rows) EXPECT_EQ(PasswordIsStrong(row.password), row.strong) << row.password;
}

class LoginRules : public AppTest {};

// The check posts WeakPassword to the window's notices only for a weak password; a strong one
// leaves them empty.
TEST_F(LoginRules, AWeakPasswordGetsTheWarning) {
  MemoryDisplay display;
  RecordingNotices notices{display.Window()};
  CheckPasswordStrength(display.Window(), "abcdef");
  EXPECT_EQ(notices.Take(), std::vector<std::string>{"WeakPassword"});
  CheckPasswordStrength(display.Window(), "abcde1");
  EXPECT_TRUE(notices.Notices().empty());
}

// Keys compare without case, so a second spelling of the same name replaces the first rather than
// adding an entry.
TEST_F(LoginRules, NameCaseKeysIgnoreCaseAndKeepTheLastSpelling) {
  RememberNameCase("Demo_User");
  RememberNameCase("DEMO_user");
  RememberNameCase("other");
  EXPECT_EQ(NameCase("demo_user"), "DEMO_user");
  EXPECT_EQ(NameCase("unknown"), "unknown");
  EXPECT_EQ(RememberedNames(), (std::vector<std::string>{"DEMO_user", "other"}));
  // Forgetting also matches without case: DEMO_USER removes the DEMO_user entry.
  ForgetNameCase("DEMO_USER");
  EXPECT_EQ(RememberedNames(), std::vector<std::string>{"other"});
  const std::string longName(40, 'n');
  RememberNameCase(longName);
  // The 40-character spelling is expected back cut to its first 32 characters.
  EXPECT_EQ(NameCase(std::string(32, 'n')), longName.substr(0, 32));  // the value is read back within 32
}

// Add refuses names that match an existing one without case, as well as empty names and names
// longer than 32 characters.
TEST_F(LoginRules, IdentitiesAreUniqueShortAndKeptInTheirSection) {
  IdentityList list;
  EXPECT_TRUE(list.Add("demo"));
  EXPECT_FALSE(list.Add("DEMO"));
  EXPECT_FALSE(list.Add(""));
  EXPECT_FALSE(list.Add(std::string(33, 'x')));
  EXPECT_TRUE(list.Add(std::string(32, 'y')));
  EXPECT_TRUE(list.Add("demo_2"));
  EXPECT_TRUE(list.Contains("Demo_2"));
  list.Save();
  // Entries of 32 characters are not written.
  EXPECT_EQ(ReadIniString("Identity", "0", ""), "demo");
  // The saved keys stay consecutive: the unwritten 32-character entry leaves no gap, so demo_2
  // sits at "1".
  EXPECT_EQ(ReadIniString("Identity", "1", ""), "demo_2");
  EXPECT_EQ(ReadIniString("Identity", "2", "none"), "none");
  IdentityList loaded;
  // Loading reads back only the two written names.
  loaded.Load();
  EXPECT_EQ(loaded.Names(), (std::vector<std::string>{"demo", "demo_2"}));
}

// An empty host falls back to login.yahoo.com; a port of 0 becomes 80; a host:port text overrides
// AuthPort; a port that does not parse gives 0.
TEST_F(LoginRules, TheRequestComesFromTheSettings) {
  const struct {
    const char* authHost;
    int authPort;
    ServiceHost host;
  } rows[] = {
      {"", 0, {"login.yahoo.com", 80}},
      {"l1.example", 0, {"l1.example", 80}},
      {"l1.example", 8080, {"l1.example", 8080}},
      {"127.0.0.1:4711", 80, {"127.0.0.1", 4711}},
      {"127.0.0.1:4711", 8080, {"127.0.0.1", 4711}},
      {"host:bad", 80, {"host", 0}},
  };
  for (const auto& row : rows) {
    App().authHost = row.authHost;
    App().options.AuthPort = row.authPort;
    // Streams authHost so that a failing row can be identified.
    EXPECT_EQ(LoginRequestFromSettings(nullptr).host, row.host) << row.authHost;
  }
}

// Turning auto connect off removes the stored cookie from the Options section.
TEST_F(LoginRules, AutoConnectOffRemovesTheStoredCookie) {
  WriteIniString("Options", "Cookie", "Y=1");
  SetLoginCookie("Y=1");
  SetAutoConnect(true);
  EXPECT_EQ(ReadIniString("Options", "Cookie", ""), "Y=1");
  SetAutoConnect(false);
  EXPECT_EQ(ReadIniString("Options", "Cookie", "gone"), "gone");
  WriteIniString("Options", "Cookie", "Y=1");
  SetLoginCookie("");
  // With no cookie held, turning auto connect on also removes the stored cookie, yet it still
  // writes AutoConnect = 1.
  SetAutoConnect(true);  // on while no cookie is held
  EXPECT_EQ(ReadIniString("Options", "Cookie", "gone"), "gone");
  EXPECT_EQ(ReadIniInt("Options", "AutoConnect", 0), 1);
}

TEST_F(LoginRules, StartUpPostsTheLoginCommandAutomaticOnlyWithAutoConnect) {
  std::vector<std::pair<unsigned, uintptr_t>> posts;
  // Records each posted message and its w value in place of the platform post; returning true
  // counts the post as delivered.
  platform::SetPostSink([&](platform::Window, unsigned message, uintptr_t w, intptr_t) {
    posts.push_back({message, w});
    return true;
  });
  App().options.AutoConnect = 1;
  EXPECT_EQ(RunStartupLogin(nullptr, false), StartupLogin::LoginPosted);
  App().options.AutoConnect = 0;
  EXPECT_EQ(RunStartupLogin(nullptr, false), StartupLogin::LoginPosted);
  // With true as the second argument, no login is posted whatever AutoConnect holds, so only the
  // first two calls add posts.
  EXPECT_EQ(RunStartupLogin(nullptr, true), StartupLogin::Nothing);
  // Clears the sink so that later posts no longer write into the local vector.
  platform::SetPostSink({});
  ASSERT_EQ(posts.size(), 2u);
  // An automatic login puts kAutomaticLogin in the high 16 bits of w, above kCommandLogin.
  EXPECT_EQ(posts[0], std::make_pair(kWindowCommandMessage, uintptr_t{(kAutomaticLogin << 16) | kCommandLogin}));
  EXPECT_EQ(posts[1], std::make_pair(kWindowCommandMessage, uintptr_t{kCommandLogin}));
  // A long stored cookie is read up to 512 characters.
  WriteIniString("Options", "Cookie", std::string(600, 'c').c_str());
  RunStartupLogin(nullptr, true);
  // A stored cookie of 600 characters comes back as 512.
  EXPECT_EQ(LoginCookie().size(), 512u);
}

TEST_F(LoginRules, TheChatCommandNeedsACookie) {
  SetLoginCookie("");
  // Without a cookie the chat command shows the login panel; with one, it shows the chat panel.
  EXPECT_EQ(OnChatCommand(), ChatCommandAction::ShowLoginPanel);
  SetLoginCookie("Y=1");
  EXPECT_EQ(OnChatCommand(), ChatCommandAction::ShowChatPanel);
}

}  // namespace
