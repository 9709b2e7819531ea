#include "tests/unit/protocol/protocol_fixture.h"

void ProtocolTest::SetUp() {
  AppTest::SetUp();
  ResetOutlets();
  App().chatName = "Tester";
  App().chatPassword = "secret";
  App().currentRoom = "Linux:1";
  session_.setAccountLogin("TesterLogin");
  session_.setRoomCategory("1600000002");
  UseYcht();
}

void ProtocolTest::TearDown() {
  ResetOutlets();
  AppTest::TearDown();
}

void ProtocolTest::UseYcht() { App().options.Port = 8001; }

void ProtocolTest::UseYmsg(bool version10) {
  App().options.Port = 5050;
  App().ymsgVersion10 = version10 ? 1 : 0;
  const uint8_t id[4] = {1, 2, 3, 4};
  session_.setSessionId(id);
}
