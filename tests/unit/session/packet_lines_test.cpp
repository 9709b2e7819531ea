// Packets to display lines: the real reader and dispatcher hand their events
// to the chat client, and the lines come out as the chat display shows them.
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "protocol/dispatch.h"
#include "protocol/memory_transport.h"
#include "tests/support/chat_wire.h"
#include "tests/unit/session/session_fixture.h"

namespace {

// Feeds a whole byte stream through the real receive loop of the chosen protocol. A fresh
// connection is built over the fixture's display window, memory transport, session and client for
// each call.
class PacketLines : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    SetChatName("Tester");
  }
  // Each call fixes the protocol again, so one test can mix YCHT and YMSG streams on the same
  // session and display.
  void Receive(Protocol protocol, const std::string& stream) {
    session_.FixProtocol(protocol, false);
    transport_.SetIncoming(stream);
    ChatConnection connection{display_.Window(), transport_, session_, client()};
    if (protocol == Protocol::Ycht)
      RunYchtReceiveLoop(connection);
    else
      RunYmsgReceiveLoop(connection);
  }
  MemoryTransport transport_;
  ChatSession session_;
};

TEST_F(PacketLines, RoomTextOfBothProtocols) {
  std::vector<std::string> shown;
  // The subscription sees each line's user, prefix and text separately. It is held in `relay` for
  // the rest of the test.
  auto relay = client().shownLines().Subscribe([&](const ShownLine& line) {
    shown.push_back(std::string(line.user) + " : " + std::string(line.prefix) + std::string(line.text));
  });
  Receive(Protocol::Ycht, ServerYcht(0x41, 0, YchtFields({"Linux:1", "sunny", "hi all"})) +
                              ServerYcht(0x43, 0, YchtFields({"Linux:1", "sunny", "waves"})));
  Receive(Protocol::Ymsg, ServerYmsg(168, 1, YmsgFields({{"104", "Linux:1"}, {"109", "bob"}, {"117", "hmm"}, {"124", "3"}})));
  // The display marks the YCHT 0x43 packet and the YMSG line with field 124 "3" as emotes ("*").
  // The subscribed lines show ":" for all three, with an empty prefix.
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"sunny : hi all", "sunny * waves", "bob * hmm"}));
  EXPECT_EQ(shown,
            (std::vector<std::string>{"sunny : hi all", "sunny : waves", "bob : hmm"}));
}

TEST_F(PacketLines, UnknownYchtPacketsShowTheirTypeAndPayload) {
  Receive(Protocol::Ycht, ServerYcht(0x99, 0, "what is this") + ServerYcht(0x33, 0, "Tester\xC0\x80rolled"));
  // The type is printed in hex ("99" for 0x99). The count covers the raw payload: "Tester" + two
  // bytes + "rolled" = 14.
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"<unknown> (type=99)(12 bytes) what is this",
                                                         "<unknown> (type=33)(14 bytes) Tester\xC0\x80rolled"}));
  // One sound 30 is played for each unknown packet.
  EXPECT_EQ(surface_.sounds.Played(), (std::vector<int>{30, 30}));
  // A hidden category shows nothing.
  display_.Clear();
  // With the Unknown style hidden, neither the line nor any text reaches the display.
  ShowStyle(LineStyle::Unknown, false);
  Receive(Protocol::Ycht, ServerYcht(0x99, 0, "hidden"));
  EXPECT_EQ(display_.Text(), "");
}

TEST_F(PacketLines, LoginFailureReasonsAreSystemLines) {
  // A YMSG 84 packet with status -1 and field 66 "3" becomes a "***" system line, drawn in the
  // Error style's format.
  Receive(Protocol::Ymsg, ServerYmsg(84, -1, YmsgFields({{"0", "x"}, {"66", "3"}})));
  EXPECT_EQ(display_.Lines(), std::vector<std::string>{"*** Login failed because the account is unknown."});
  ASSERT_FALSE(display_.Runs().empty());
  EXPECT_EQ(display_.Runs()[0].format, StyleFormat(LineStyle::Error));
}

TEST_F(PacketLines, IgnoredSendersCountTheirPayload) {
  // A quietly ignored sender's line is neither shown nor announced. Its payload bytes (the field
  // data, not the packet header) are added to the client's filtered count.
  graph().filters.IgnoreUser("spammer", 1, kIgnoreQuiet);
  const std::string payload = YchtFields({"Linux:1", "spammer", "buy now"});
  Receive(Protocol::Ycht, ServerYcht(0x41, 0, payload));
  EXPECT_EQ(display_.Text(), "");
  EXPECT_EQ(client().FilteredBytes(), payload.size());
}

}  // namespace
