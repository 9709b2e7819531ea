// The rules of the requests beyond their layout: webcam presence on YCHT
// joins, the style-tag budget, the counters and the YMSG login name.
#include <string>

#include "core/app_record.h"
#include "core/shared_settings.h"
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
  // Nothing known and no uploader: the room text alone.
  JoinRoom(connection_, "Chat Central::1600326591");
  EXPECT_EQ(TakeYchtPayload(), "Chat Central::1600326591");
  EXPECT_EQ(events_.UploaderQuestions(), std::vector<std::string>{"Tester"});
  // The uploader runs: 01 first, and the room ends before "::".
  events_.uploaderRunning = true;
  JoinRoom(connection_, "Chat Central::1600326591");
  EXPECT_EQ(Hex(TakeYchtPayload()), Hex("\x01" "Chat Central"));
  EXPECT_EQ(session_.webcamPresence.load(), kWebcamRunning);
  JoinRoom(connection_, "Linux:1");
  EXPECT_EQ(Hex(TakeYchtPayload()), Hex("\x01" "Linux:1"));
  // The uploader announced it stopped: 02 once, then nothing.
  events_.uploaderRunning = false;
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

TEST_F(RequestRules, RoomNamesAsEachProtocolTakesThem) {
  const std::string name64(64, 'r'), name65(65, 'r');
  // YCHT sends the room text whole; a 64-character name is a room name, a
  // longer one fits no room field and is refused.
  EXPECT_EQ(JoinRoom(connection_, name64 + "::1600326591"), 1);
  EXPECT_EQ(TakeYchtPayload(), name64 + "::1600326591");
  EXPECT_EQ(JoinRoom(connection_, name65), 0);
  EXPECT_EQ(JoinRoom(connection_, name65 + "::12"), 0);
  EXPECT_EQ(notices_.Notices(), (std::vector<std::string>{"RoomNameTooLong", "RoomNameTooLong"}));
  EXPECT_TRUE(transport_.SentPackets().empty());
  EXPECT_EQ(session_.expectedRoomChanges.load(), 1);
  // YMSG takes at most 64 characters of the room text, then splits at "::".
  UseYmsg();
  const struct {
    std::string text;
    std::string name;
    std::string extra;  // "" when no field 129 is sent
  } rows[] = {
      {name64, name64, ""},
      {name65 + "::12", name64, ""},
      {std::string(60, 'r') + "::1600326591", std::string(60, 'r'), "16"},
      {"Linux::", "Linux", ""},
      {"Chat Central::1600326591", "Chat Central", "1600326591"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    transport_.ClearSent();
    EXPECT_EQ(JoinRoom(connection_, row.text), 1);
    std::string fields = YmsgFields({{"1", "Tester"}, {"104", row.name}});
    if (!row.extra.empty()) fields += YmsgFields({{"129", row.extra}});
    ASSERT_EQ(transport_.SentPackets().size(), 1u);
    EXPECT_EQ(transport_.SentPackets()[0].substr(20), fields);
  }
}

TEST_F(RequestRules, TextCountsMessagesAndRaisesTheMeter) {
  SendText(connection_, "Linux:1", "a");
  SendEmote(connection_, "Linux:1", "b");
  UseYmsg();
  SendThought(connection_, "Linux:1", "c");
  SendPrivateMessage(connection_, "Tester", "bob", "not a room line");
  EXPECT_EQ(session_.counters.messagesSent.load(), 3u);
  EXPECT_EQ(events_.MessagesSent(), 3);
}

TEST_F(RequestRules, StyleTagStaysWithin512Bytes) {
  // YCHT: 16 header bytes + "Linux:1" + 01 = 24 bytes before the text.
  events_.markerItems = {"~w1", "~tABCDEFGHIJKLMNOP~"};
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
  events_.anonymous = true;
  transport_.ClearSent();
  SendText(connection_, "Linux:1", "hi");
  EXPECT_EQ(transport_.SentPackets().at(0).substr(24), "hi");
}

TEST_F(RequestRules, YmsgStartLowersTheNamesAndClearsTheSession) {
  UseYmsg();
  SetChatName("TeSter");
  StartChatting(connection_, ChatName(), "Y=v=1");
  EXPECT_EQ(ChatName(), "tester");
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
