// Routing packets to handlers, the receive loop, local echo and the hold.
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/debug_log.h"
#include "core/sound_events.h"
#include "platform/threads.h"
#include "protocol/dispatch.h"
#include "protocol/dispatch_tables.h"
#include "protocol/handlers.h"
#include "protocol/local_echo.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

class Dispatch : public ProtocolTest {
 protected:
  void SetUp() override {
    ProtocolTest::SetUp();
    Outlets().roomText.Set([this](const RoomTextEvent& e) {
      events_.push_back(std::string(e.category.name) + "|" + std::string(e.room) + "|" + std::string(e.user) + "|" +
                        std::string(e.text) + "|" + std::string(e.extra) + (e.ownLine ? "|own" : ""));
    });
  }
  std::vector<std::string> events_;
};

TEST_F(Dispatch, FindsEntriesByMaskedTypeAndEndsWithTheUnknownHandler) {
  const struct {
    Protocol protocol;
    uint32_t type;
    CategoryIndex category;
    PacketHandler handler;
  } rows[] = {
      {Protocol::Ycht, 0x41, kCategoryText, HandleYchtRoomText},
      {Protocol::Ycht, 0x8041, kCategoryText, HandleYchtRoomText},  // local echo
      {Protocol::Ycht, 0x42, kCategoryThought, HandleYchtRoomText},
      {Protocol::Ycht, 0x8043, kCategoryEmote, HandleYchtRoomText},
      {Protocol::Ycht, 0x64, kCategoryHelp, HandleYchtHelp},
      {Protocol::Ycht, 0x99, kCategoryUnknown, HandleYchtUnknown},
      {Protocol::Ycht, 0, kCategoryUnknown, HandleYchtUnknown},
      {Protocol::Ymsg, 168, kCategoryText, HandleYmsgRoomText},
      {Protocol::Ymsg, 87, kCategoryLogin, HandleYmsgChallenge},
      {Protocol::Ymsg, 75, kCategoryUnknown, HandleYmsgNotify},
      {Protocol::Ymsg, 41, kCategoryMove, HandleYmsgGameLogout},
      {Protocol::Ymsg, 99, kCategoryUnknown, HandleYmsgUnknown},
      {Protocol::Ymsg, 0x41, kCategoryUnknown, HandleYmsgUnknown},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    const DispatchTable& table = row.protocol == Protocol::Ycht ? YchtDispatchTable() : YmsgDispatchTable();
    const DispatchEntry& entry = FindDispatchEntry(table, row.type);
    EXPECT_EQ(entry.category, row.category);
    EXPECT_EQ(entry.handler, row.handler);
  }
}

TEST_F(Dispatch, TablesListEachTypeOnce) {
  for (const DispatchTable* table : {&YchtDispatchTable(), &YmsgDispatchTable()}) {
    int count = 0;
    for (const DispatchEntry* e = table->entries; e->type != 0; ++e, ++count)
      EXPECT_EQ(&FindDispatchEntry(*table, e->type), e) << "type " << e->type << " is shadowed";
    EXPECT_EQ(count, table == &YchtDispatchTable() ? 20 : 31);
  }
}

TEST_F(Dispatch, ReceiveLoopHandsRoomTextOnAndCountsErrors) {
  transport_.SetIncoming(ServerYcht(0x41, 0, "Linux:1\xC0\x80sunny\xC0\x80hi all") +
                         ServerYcht(0x43, 0, "Linux:1\xC0\x80sunny\xC0\x80waves\xC0\x80" "extra") +
                         ServerYcht(0x41, 0xFFDF, "Linux:1\xC0\x80sunny\xC0\x80not shown") +
                         ServerYcht(0x41, 0, "Linux:1\xC0\x80no text"));
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(events_, (std::vector<std::string>{"yahootext|Linux:1|sunny|hi all|", "yahooemote|Linux:1|sunny|waves|extra"}));
  EXPECT_EQ(session_.counters.packetsReceived.load(), 4u);
  EXPECT_EQ(session_.counters.errorPackets.load(), 1u);
}

TEST_F(Dispatch, YmsgLoopBeginsTheSessionAndCountsNegativeStatusAsError) {
  UseYmsg();
  transport_.SetIncoming(ServerYmsg(168, 1, YmsgFields({{"104", "Linux:1"}, {"109", "sunny"}, {"117", "hey"}, {"124", "3"}})) +
                         ServerYmsg(2, -1, ""));
  RunYmsgReceiveLoop(connection_);
  EXPECT_TRUE(session_.sessionBegun.load());
  EXPECT_EQ(session_.sessionId(), (ChatSession::SessionId{0, 0, 0, 0}));
  EXPECT_EQ(events_, std::vector<std::string>{"yahoothought|Linux:1|sunny|hey|"});
  EXPECT_EQ(session_.counters.errorPackets.load(), 1u);
}

TEST_F(Dispatch, YmsgRoomTextReportsUnexpectedFieldsAndModes) {
  UseYmsg();
  App().debugFlags = 0x20;
  transport_.SetIncoming(ServerYmsg(168, 1, YmsgFields({{"104", "Linux:1"}, {"109", "sunny"}, {"117", "odd"},
                                                        {"124", "7"}, {"999", "?"}})));
  RunYmsgReceiveLoop(connection_);
  EXPECT_EQ(events_, std::vector<std::string>{"yahootext|Linux:1|sunny|odd|"});  // counts as text
  std::vector<std::string> lines = display_.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Unexpected field '999' in ChatText packet");
  EXPECT_EQ(lines[1], "Unexpected text mode '7' in ChatText packet");
  EXPECT_EQ(lines[2], "SpecialCaseNeedsHandling (pkt: 0xA8) (nam: ChatText) (err: 1) (len: 52)");
  EXPECT_EQ(lines[3], "104(roomname) Linux:1");
}

TEST_F(Dispatch, LocalEchoKeepsItsMarkAndGoesThroughTheYchtTable) {
  UseYmsg();  // a local echo is a YCHT packet whatever the protocol
  InjectLocalPacket(connection_, "Tester", "my words", kLocalText | 0x8000);
  InjectLocalPacket(connection_, "Tester", "hmm", kLocalThought);
  App().currentRoom.Clear();
  InjectLocalPacket(connection_, "Tester", "waves", kLocalEmote);
  EXPECT_EQ(events_, (std::vector<std::string>{
                         "yahootext|Linux:1|Tester|my words<font CRVL ~>||own",
                         "yahoothought|Linux:1|Tester|. o O ( \x1B[*mhmm\x1B[%m )<font CRVL ~>|",
                         "yahooemote|noroom:1|Tester|waves<font CRVL ~>|",
                     }));
}

TEST_F(Dispatch, LocalEchoKeepsItsPayloadWithin2023Bytes) {
  std::string seen;
  Outlets().roomText.Set([&](const RoomTextEvent& e) { seen = std::string(e.text); });
  InjectLocalPacket(connection_, "Tester", std::string(3000, 'z'), kLocalText);
  // "Linux:1" C0 80 "Tester" C0 80 = 17 bytes; the text fills the rest but its NUL.
  EXPECT_EQ(seen, std::string(2022 - 17, 'z'));
  InjectLocalPacket(connection_, "Tester", std::string(2022 - 17 - 13, 'z'), kLocalText);
  EXPECT_EQ(seen, std::string(2022 - 17 - 13, 'z') + "<font CRVL ~>");
  InjectLocalPacket(connection_, "Tester", std::string(2022 - 17 - 12, 'z'), kLocalText);
  EXPECT_EQ(seen, std::string(2022 - 17 - 12, 'z'));
}

TEST_F(Dispatch, WaitsWhileHeldAndStopsWaitingWhenClosing) {
  std::vector<unsigned> sleeps;
  platform::SetSleepHook([&](unsigned ms) {
    sleeps.push_back(ms);
    if (sleeps.size() == 3) transport_.SetDispatchHeld(false);
  });
  transport_.SetDispatchHeld(true);
  transport_.SetIncoming(ServerYcht(0x41, 0, "r\xC0\x80u\xC0\x80t"));
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(sleeps, (std::vector<unsigned>{50, 50, 50}));
  EXPECT_EQ(events_.size(), 1u);

  sleeps.clear();
  transport_.SetDispatchHeld(true);
  App().closing = true;
  transport_.SetIncoming(ServerYcht(0x41, 0, "r\xC0\x80u\xC0\x80t"));
  RunYchtReceiveLoop(connection_);
  EXPECT_TRUE(sleeps.empty());
  platform::SetSleepHook({});
}

TEST_F(Dispatch, UnknownYchtPacketsShowTheirTypeAndPayload) {
  std::vector<int> sounds;
  SetSoundEventSink([&](int event) { sounds.push_back(event); });
  transport_.SetIncoming(ServerYcht(0x99, 0, "what is this") + ServerYcht(0x01, 0, "Tester\xC0\x80welcome"));
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"<unknown> (type=99)(12 bytes) what is this",
                                                         "<login> (type=1)(15 bytes) Tester\xC0\x80welcome"}));
  EXPECT_EQ(sounds, (std::vector<int>{30, 30}));
  SetSoundEventSink({});
  // A hidden category shows nothing.
  display_.Clear();
  Outlets().styleShown.Set([](LineStyle style) { return style != LineStyle::Unknown; });
  transport_.SetIncoming(ServerYcht(0x99, 0, "hidden"));
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(display_.Text(), "");
}

TEST_F(Dispatch, UnknownYmsgPacketsAreReportedWithDebugNames) {
  UseYmsg();
  transport_.SetIncoming(ServerYmsg(99, 0, YmsgFields({{"1", "x"}})));
  RunYmsgReceiveLoop(connection_);
  EXPECT_EQ(display_.Text(), "");  // reports are debug output
  App().debugFlags = 0x20;
  App().debugOctal = 0;  // bytes in the bracket form
  transport_.SetIncoming(ServerYmsg(99, -2, YmsgFields({{"1", "sunny"}, {"777", "a\x1B" "b"}})));
  RunYmsgReceiveLoop(connection_);
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"Unknown (pkt: 0x63) (nam: UNKNOWN) (err: -2) (len: 20)",
                                                         "  1(username) sunny", "777(UNKNOWN) a\xAB" "ESC\xBB" "b"}));
  auto runs = display_.Runs();
  EXPECT_EQ(runs.front().format, StyleFormat(LineStyle::Text));
  EXPECT_EQ(runs.back().format, StyleFormat(LineStyle::Debug));
}

TEST_F(Dispatch, LogsPacketsByTheDebugFlags) {
  std::vector<std::string> log;
  SetDebugSink([&](std::string_view tag, std::string_view text) { log.push_back(std::string(tag) + ":" + std::string(text)); });
  const std::string stream = ServerYcht(0x41, 0, "r\xC0\x80u\xC0\x80t") + ServerYcht(0x71, 5, "oops");
  const struct {
    int flags;
    size_t logged;
  } rows[] = {{0, 0}, {0x01, 2}, {0x04, 1}, {0x02, 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.flags);
    log.clear();
    App().debugFlags = row.flags;
    transport_.SetIncoming(stream);
    RunYchtReceiveLoop(connection_);
    EXPECT_EQ(log.size(), row.logged);
  }
  App().debugFlags = 0x04;
  log.clear();
  transport_.SetIncoming(stream);
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(log, std::vector<std::string>{"PACKET:type 0x71 status 5 length 4: oops"});
  SetDebugSink({});
}

}  // namespace
