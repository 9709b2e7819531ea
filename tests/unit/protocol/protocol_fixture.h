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

// Bytes from a readable notation: hexadecimal digit pairs (spaces between
// groups are ignored) and text in single quotes, e.g. "'YCHT' 0000017D".
std::string Bytes(std::string_view notation);
// Bytes as upper-case hex pairs separated by spaces (for failure messages).
std::string Hex(std::string_view bytes);

// Incoming packets as a server sends them.
std::string ServerYcht(uint32_t type, uint16_t status, std::string_view payload);
std::string ServerYmsg(uint16_t service, int32_t status, std::string_view payload,
                       std::string_view session = std::string_view("\0\0\0\0", 4));
// A YMSG payload from key/value pairs.
std::string YmsgFields(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs);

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
