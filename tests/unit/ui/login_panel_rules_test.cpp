// The rules of the Login panel, the Chat panel and the account-page dialog:
// the protocol button, what OK saves, which names and rooms are offered, and
// the account pages' memory.
#include "ui/login_panel_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "protocol/identities.h"
#include "protocol/login_window.h"
#include "protocol/name_case.h"
#include "tests/support/app_fixture.h"

namespace {

class LoginPanelRules : public AppTest {};

TEST(ChatPanelRules, TheProtocolButtonCyclesAndThePortDecides) {
  const struct {
    ChatProtocol protocol;
    ChatProtocol next;
    const char* label;
    size_t servers;
    const char* firstPort;
    int port;
  } rows[] = {
      {ChatProtocol::Ycht, ChatProtocol::Ymsg9, "YCHT", 9, "8001", 8001},
      {ChatProtocol::Ymsg9, ChatProtocol::Ymsg10, "YMSG9", 15, "5050", 5050},
      {ChatProtocol::Ymsg10, ChatProtocol::Ycht, "YMSG10", 15, "5050", 5050},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(NextProtocol(row.protocol), row.next);
    EXPECT_STREQ(ProtocolLabel(row.protocol), row.label);
    EXPECT_EQ(ProtocolServers(row.protocol).size(), row.servers);
    EXPECT_EQ(ProtocolPorts(row.protocol).front(), row.firstPort);
    EXPECT_EQ(ProtocolDefaultPort(row.protocol), row.port);
  }
  EXPECT_EQ(ProtocolPorts(ChatProtocol::Ycht), (std::vector<std::string>{"8001", "8002"}));
  EXPECT_EQ(ProtocolOf(8000, false), ChatProtocol::Ymsg9);  // port 8000 typed by hand selects YMSG
  EXPECT_EQ(ProtocolOf(8000, true), ChatProtocol::Ymsg10);
  EXPECT_EQ(ProtocolOf(8001, true), ChatProtocol::Ycht);
}

TEST(AccountPageRules, TheDialogIsSkippedOnlyWithAnAnswerAndBothPasswords) {
  AccountPageMemory memory;
  EXPECT_TRUE(AccountPageNeedsDialog(memory, "pw"));
  memory.answered = true;
  memory.password = "pw";
  EXPECT_FALSE(AccountPageNeedsDialog(memory, "pw"));
  EXPECT_TRUE(AccountPageNeedsDialog(memory, ""));
  memory.password.clear();
  EXPECT_TRUE(AccountPageNeedsDialog(memory, "pw"));
  EXPECT_EQ(AccountPageAddress({"127.0.0.1", 8080}, "my name", "p&w", "http://x/y?a=1"),
            "http://127.0.0.1:8080/config?login=my+name&passwd=p%26w&.done=http%3A//x/y%3Fa%3D1");
}

TEST_F(LoginPanelRules, AccountPageAnswerFillsAnEmptyLoginPassword) {
  AccountPageMemory memory;
  App().chatPassword.Clear();
  AccountPageAnswered(memory, "demo", "secret", false);
  EXPECT_EQ(App().chatPassword, "secret");
  EXPECT_FALSE(memory.alwaysAsk);
  AccountPageAnswered(memory, "demo", "other", false);  // differs from the login password
  EXPECT_TRUE(memory.alwaysAsk);
  EXPECT_EQ(App().chatPassword, "secret");
}

TEST_F(LoginPanelRules, TheLoginPanelSavesWhatItShould) {
  LoginPanelInput input;
  input.name = "Demo_" + std::string(40, 'x');
  input.password = "pw";
  input.remember = false;
  input.authHost = "127.0.0.1:4711";
  input.post = false;
  WriteIniHidden("Options", "Pass", "old", 3);
  EXPECT_TRUE(SaveLoginPanel(input));
  EXPECT_EQ(ChatName().size(), 32u);
  EXPECT_EQ(ReadIniString("Options", "Pass", "gone"), "gone");  // not remembered: removed
  EXPECT_EQ(ReadIniInt("Options", "AuthPost", 1), 0);
  EXPECT_EQ(LoginRequestFromSettings(nullptr).host, (ServiceHost{"127.0.0.1", 4711}));
  input.remember = true;
  EXPECT_TRUE(SaveLoginPanel(input));
  EXPECT_EQ(MainIni().ReadHiddenText("Options", "Pass", 32), "pw");
  input.password.clear();
  EXPECT_FALSE(SaveLoginPanel(input));
  EXPECT_TRUE(AskBeforeLoginTo("127.0.0.1:80"));
  EXPECT_TRUE(AskBeforeLoginTo("login.example.net"));
  EXPECT_FALSE(AskBeforeLoginTo("login.yahoo.com"));
}

TEST_F(LoginPanelRules, OnlyAnIdentityIsAChatId) {
  ProgramIdentities().Clear();
  ProgramIdentities().Add("demo");
  RememberNameCase("DeMo");
  EXPECT_TRUE(ChatIdAllowed("DEMO"));
  EXPECT_FALSE(ChatIdAllowed("demo2"));
  EXPECT_FALSE(ChatIdAllowed(""));
  EXPECT_EQ(ChatPanelNames("demo"), std::vector<std::string>{"demo"});  // the current spelling, once
  EXPECT_EQ(ChatPanelNames(""), std::vector<std::string>{"DeMo"});
  EXPECT_EQ(StartRooms(), std::vector<std::string>{"Chat Central"});
  WriteIniString("Room", "0", "Linux");
  WriteIniString("Room", "1", "Python");
  EXPECT_EQ(StartRooms(), (std::vector<std::string>{"Linux", "Python"}));
  ProgramIdentities().Clear();
}

}  // namespace
