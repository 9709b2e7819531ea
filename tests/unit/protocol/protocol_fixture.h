#pragma once
// A chat connection over memory for protocol tests: the program state of
// AppTest, a memory display for the connection's window, a memory transport
// and a session state of its own. Outlets are reset before and after.
#include <string>
#include <string_view>

#include "core/app_record.h"
#include "protocol/chat_connection.h"
#include "protocol/chat_outlets.h"
#include "protocol/memory_transport.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/unit/protocol/wire_notation.h"

class ProtocolTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Chooses the protocol by the chat port (8001: YCHT, 5050: YMSG).
  void UseYcht();
  void UseYmsg(bool version10 = false);

  MemoryDisplay display_;
  MemoryTransport transport_;
  ChatSession session_;
  ChatConnection connection_{display_.Window(), transport_, session_};
};
