/*
 * Gives every protocol test a chat name, password, current room, account login and room category,
 * and starts it on YCHT; UseYcht and UseYmsg switch the protocol and chat port, and TearDown fails
 * any test in which a notice found no receiver.
 */
#include "tests/unit/protocol/protocol_fixture.h"

#include "core/shared_settings.h"

void ProtocolTest::SetUp() {
  AppTest::SetUp();
  SetChatName("Tester");
  App().chatPassword = "secret";
  SetCurrentRoom("Linux:1");
  session_.setAccountLogin("TesterLogin");
  session_.setRoomCategory("1600000002");
  UseYcht();
}

void ProtocolTest::TearDown() {
  EXPECT_EQ(notices_.Lost(), 0u) << "a notice found no receiver";
  AppTest::TearDown();
}

void ProtocolTest::UseYcht() {
  App().options.Port = 8001;
  session_.FixProtocol(Protocol::Ycht, false);
}

void ProtocolTest::UseYmsg(bool version10) {
  App().options.Port = 5050;
  App().ymsgVersion10 = version10 ? 1 : 0;
  session_.FixProtocol(Protocol::Ymsg, version10);
  const uint8_t id[4] = {1, 2, 3, 4};
  session_.setSessionId(id);
}
