// The rules of the requests beyond their layout: webcam presence on YCHT
// joins, the style-tag budget, the counters and the YMSG login name.
#include <string>

#include "core/app_record.h"
#include "protocol/requests.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

class RequestRules : public ProtocolTest {
 protected:
  // The payload of the only packet sent since the last call.
  std::string TakeYchtPayload() {
    auto sent = transport_.SentPackets();
    transport_.ClearSent();
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? std::string() : sent[0].substr(16);
  }
};

TEST_F(RequestRules, YchtJoinAnnouncesTheWebcam) {
  bool uploaderRunning = false;
  Outlets().uploaderRunning.Set([&](std::string_view chatId) {
    EXPECT_EQ(chatId, "Tester");
    return uploaderRunning;
  });
  // Nothing known and no uploader: the room text alone.
  JoinRoom(connection_, "Chat Central::1600326591");
  EXPECT_EQ(TakeYchtPayload(), "Chat Central::1600326591");
  // The uploader runs: 01 first, and the room ends before "::".
  uploaderRunning = true;
  JoinRoom(connection_, "Chat Central::1600326591");
  EXPECT_EQ(Hex(TakeYchtPayload()), Hex("\x01" "Chat Central"));
  EXPECT_EQ(session_.webcamPresence.load(), kWebcamRunning);
  JoinRoom(connection_, "Linux:1");
  EXPECT_EQ(Hex(TakeYchtPayload()), Hex("\x01" "Linux:1"));
  // The uploader announced it stopped: 02 once, then nothing.
  uploaderRunning = false;
  session_.webcamPresence = kWebcamStopped;
  JoinRoom(connection_, "Linux:1");
  EXPECT_EQ(Hex(TakeYchtPayload()), Hex("\x02" "Linux:1"));
  JoinRoom(connection_, "Linux:1");
  EXPECT_EQ(TakeYchtPayload(), "Linux:1");
  // It announced it started: 01 without asking for the uploader.
  session_.webcamPresence = kWebcamStarted;
  JoinRoom(connection_, "Linux:1");
  EXPECT_EQ(Hex(TakeYchtPayload()), Hex("\x01" "Linux:1"));
}

TEST_F(RequestRules, JoinAndGotoExpectRoomChanges) {
  JoinRoom(connection_, "Linux:1");
  GotoUser(connection_, "bob");
  UseYmsg();
  JoinRoom(connection_, "Linux:1");
  GotoUser(connection_, "bob");
  KidnapUser(connection_, "bob");  // moves the other user, not us
  EXPECT_EQ(session_.expectedRoomChanges.load(), 4);
  session_.consumeRoomChange();
  session_.expectedRoomChanges = 0;
  session_.consumeRoomChange();
  EXPECT_EQ(session_.expectedRoomChanges.load(), 0);
}

TEST_F(RequestRules, RoomNamesOf64CharactersAreRefusedInBothProtocols) {
  const std::string name63(63, 'r'), name64(64, 'r');
  for (bool ycht : {true, false}) {
    SCOPED_TRACE(ycht ? "YCHT" : "YMSG");
    if (ycht) UseYcht();
    else UseYmsg();
    transport_.ClearSent();
    display_.Clear();
    session_.expectedRoomChanges = 0;
    EXPECT_EQ(JoinRoom(connection_, name64), 0);
    EXPECT_EQ(JoinRoom(connection_, name64 + "::12"), 0);
    EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"*** Room name too long", "*** Room name too long"}));
    EXPECT_TRUE(transport_.SentPackets().empty());
    EXPECT_EQ(session_.expectedRoomChanges.load(), 0);
    EXPECT_EQ(JoinRoom(connection_, name63 + "::1600326591"), 1);
    ASSERT_EQ(transport_.SentPackets().size(), 1u);
    // The room extra is not cut by a long name.
    EXPECT_NE(transport_.SentPackets()[0].find("1600326591"), std::string::npos);
  }
}

TEST_F(RequestRules, TextCountsMessagesAndRaisesTheMeter) {
  int meter = 0;
  Outlets().messageSent.Set([&] { ++meter; });
  SendText(connection_, "Linux:1", "a");
  SendEmote(connection_, "Linux:1", "b");
  UseYmsg();
  SendThought(connection_, "Linux:1", "c");
  SendPrivateMessage(connection_, "Tester", "bob", "not a room line");
  EXPECT_EQ(session_.counters.messagesSent.load(), 3u);
  EXPECT_EQ(meter, 3);
}

TEST_F(RequestRules, StyleTagStaysWithin512Bytes) {
  // YCHT: 16 header bytes + "Linux:1" + 01 = 24 bytes before the text.
  Outlets().clientMarkerItems.Set([] { return std::vector<std::string>{"~w1", "~tABCDEFGHIJKLMNOP~"}; });
  const struct {
    size_t textLength;
    const char* tail;  // what follows the text
  } rows[] = {
      {100, "<font CRVL ~w1~tABCDEFGHIJKLMNOP~~>"},  // everything fits
      {474, "<font CRVL ~>"},    // 498 bytes so far: 14 left, only the bare marker fits
      {471, "<font CRVL ~w1~>"}, // 17 left: the first item fits, the second does not
      {475, ""},                 // 13 left: no tag
      {600, ""},                 // past the budget: no tag, the text is not cut
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.textLength);
    transport_.ClearSent();
    std::string text(row.textLength, 'x');
    SendText(connection_, "Linux:1", text);
    std::string packet = transport_.SentPackets().at(0);
    EXPECT_EQ(packet.substr(24, row.textLength), text);
    EXPECT_EQ(packet.substr(24 + row.textLength), row.tail);
    if (*row.tail) {
      EXPECT_LE(packet.size(), 511u);
    }
  }
  // Anonymous mode sends no marker at all.
  Outlets().anonymousMode.Set([] { return true; });
  transport_.ClearSent();
  SendText(connection_, "Linux:1", "hi");
  EXPECT_EQ(transport_.SentPackets().at(0).substr(24), "hi");
}

TEST_F(RequestRules, YmsgStartLowersTheNamesAndClearsTheSession) {
  UseYmsg();
  App().chatName = "TeSter";
  StartChatting(connection_, App().chatName.view(), "Y=v=1");
  EXPECT_EQ(App().chatName.view(), "tester");
  EXPECT_EQ(session_.accountLogin(), "testerlogin");
  EXPECT_EQ(session_.sessionId(), (ChatSession::SessionId{0, 0, 0, 0}));
}

TEST_F(RequestRules, SendFailureIsTheTransportsResultAndStillCounts) {
  transport_.FailSends(true);
  EXPECT_EQ(SendText(connection_, "Linux:1", "lost"), 0);
  EXPECT_EQ(PingServer(connection_), 0);
  EXPECT_EQ(session_.counters.packetsSent.load(), 2u);
  EXPECT_EQ(session_.counters.messagesSent.load(), 1u);
}

}  // namespace
