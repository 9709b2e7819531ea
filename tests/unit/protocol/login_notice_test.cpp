// The end of the chat login: the YCHT login notice is the login event, and the
// window joins the start room and checks the password.
#include <gtest/gtest.h>

#include <vector>

#include "core/settings.h"
#include "core/shared_settings.h"
#include "protocol/dispatch.h"
#include "protocol/login_window.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

class LoginNotice : public ProtocolTest {};

TEST_F(LoginNotice, TheYchtLoginNoticeIsTheLoginEvent) {
  UseYcht();
  transport_.SetIncoming(ServerYcht(0x01, 0, "Tester\xC0\x80Welcome"));
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(events_.Events(), std::vector<std::string>{"LoggedIn(yahoologin)"});
}

TEST_F(LoginNotice, TheWindowJoinsTheWantedRoomOrSaysThereIsNone) {
  UseYcht();
  SetChatName("Tester");
  App().chatPassword = "Strong1Password";
  SetCurrentRoom("Linux");
  OnChatLoginComplete(connection_);  // no room asked for yet: the start room
  EXPECT_EQ(Hex(transport_.Sent()), Hex(Bytes("'YCHT' 0000017D 00000011 00000005 'Linux'")));
  EXPECT_TRUE(notices_.Notices().empty());

  transport_.ClearSent();
  session_.setWantedRoom("Perl");  // asked for after the start room
  OnChatLoginComplete(connection_);
  EXPECT_EQ(Hex(transport_.Sent()), Hex(Bytes("'YCHT' 0000017D 00000011 00000004 'Perl'")));

  transport_.ClearSent();
  session_.setWantedRoom("");
  SetCurrentRoom("");
  App().chatPassword = "weak";
  OnChatLoginComplete(connection_);
  EXPECT_TRUE(transport_.Sent().empty());
  EXPECT_EQ(notices_.Notices(), (std::vector<std::string>{"NotInAnyRoom", "WeakPassword"}));
}

}  // namespace
