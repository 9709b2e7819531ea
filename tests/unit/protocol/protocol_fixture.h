#pragma once
// A chat connection over memory for protocol tests: the program state of
// AppTest, a memory display for the connection's window, a memory transport,
// a session state of its own, a recording events implementation and a
// recording notices receiver for the window (no notice may be lost). A test
// recorder catches sounds, debug lines, posts and sleeps.
#include <string>
#include <string_view>

#include "core/app_record.h"
#include "protocol/chat_connection.h"
#include "protocol/memory_transport.h"
#include "tests/support/app_fixture.h"
#include "tests/support/chat_wire.h"
#include "tests/support/memory_display.h"
#include "tests/support/recording_events.h"
#include "tests/support/recording_notices.h"
#include "tests/support/test_recorder.h"

class ProtocolTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fixes the protocol on the connection (and sets the chat port to match:
  // 8001 for YCHT, 5050 for YMSG).
  void UseYcht();
  void UseYmsg(bool version10 = false);

  TestRecorder recorder_;
  MemoryDisplay display_;
  MemoryTransport transport_;
  ChatSession session_;
  RecordingEvents events_;
  RecordingNotices notices_{display_.Window()};
  ChatConnection connection_{display_.Window(), transport_, session_, events_};
};
