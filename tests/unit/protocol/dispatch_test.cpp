// Routing packets to handlers, the receive loop, local echo, the hold and the
// guard around handlers.
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "protocol/dispatch.h"
#include "protocol/dispatch_tables.h"
#include "protocol/handlers.h"
#include "protocol/local_echo.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// Tests for routing packets to handlers through the two dispatch tables and the receive loops,
// using the shared ProtocolTest fixture. Each test loads server bytes with transport_.SetIncoming,
// runs a receive loop over them, and checks what was recorded: events_, notices_, the session
// counters, and the sleeps and debug lines in recorder_. The cases cover several areas: lookup by
// masked type with the terminating entry as fallback, the counting of errors and filtered lines,
// and local echo injected by the sender but handled on the session thread. They also cover the
// dispatch hold with its 50 ms sleeps, logging driven by the debug flags, and the guard that turns
// a throwing handler into a crash-dump question while keeping the display's batch bracket
// balanced.
class Dispatch : public ProtocolTest {};

// The 0x8000 bit marks a local echo and is ignored by the lookup: 0x8041 finds the same entry as
// 0x41. Types the table does not list, and type 0 itself, get the final entry's category and
// handler. Lookup is per table: 0x41 is known to YCHT but falls through to the unknown handler in
// YMSG.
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
    // FindDispatchEntry returns a reference into the table, so category and handler are compared
    // straight from the entry it picked.
    const DispatchTable& table = row.protocol == Protocol::Ycht ? YchtDispatchTable() : YmsgDispatchTable();
    const DispatchEntry& entry = FindDispatchEntry(table, row.type);
    EXPECT_EQ(entry.category, row.category);
    EXPECT_EQ(entry.handler, row.handler);
  }
}

// A table ends at its type-0 entry, the same entry that serves unknown types. If a type were
// listed twice, looking up the second copy would return the first, so the address check fails with
// "shadowed". The expected counts of 20 and 31 exclude that terminator and must change whenever an
// entry is added or removed.
TEST_F(Dispatch, TablesListEachTypeOnce) {
  for (const DispatchTable* table : {&YchtDispatchTable(), &YmsgDispatchTable()}) {
    int count = 0;
    for (const DispatchEntry* e = table->entries; e->type != 0; ++e, ++count)
      EXPECT_EQ(&FindDispatchEntry(*table, e->type), e) << "type " << e->type << " is shadowed";
    EXPECT_EQ(count, table == &YchtDispatchTable() ? 20 : 31);
  }
}

// The 0x43 line has a fourth field, which fills the fourth slot of its event. The line with status
// 0xFFDF produces no event and is the single packet counted as an error. The last line has only
// two fields and is filtered with its payload length: "Linux:1" 7 + separator 2 + "no text" 7 =
// 16. All four packets count as received.
TEST_F(Dispatch, ReceiveLoopHandsRoomTextOnAndCountsErrors) {
  transport_.SetIncoming(ServerYcht(0x41, 0, "Linux:1\xC0\x80sunny\xC0\x80hi all") +
                         ServerYcht(0x43, 0, "Linux:1\xC0\x80sunny\xC0\x80waves\xC0\x80" "extra") +
                         ServerYcht(0x41, 0xFFDF, "Linux:1\xC0\x80sunny\xC0\x80not shown") +
                         ServerYcht(0x41, 0, "Linux:1\xC0\x80no text"));
  RunYchtReceiveLoop(connection_);
  // The line without its text is dropped and counted as filtered.
  EXPECT_EQ(events_.Events(), (std::vector<std::string>{"RoomText(yahootext) Linux:1|sunny|hi all||",
                                                         "RoomText(yahooemote) Linux:1|sunny|waves|extra|",
                                                         "PacketFiltered(yahootext) 16"}));
  EXPECT_EQ(session_.counters.packetsReceived.load(), 4u);
  EXPECT_EQ(session_.counters.errorPackets.load(), 1u);
}

// Text mode 3 (key 124) turns the room text into the thought category. The type-2 packet with
// status -1 produces the disconnection notice and is the only packet counted as an error. Reading
// through this loop alone is enough to mark the session as begun.
TEST_F(Dispatch, YmsgLoopBeginsTheSessionAndCountsNegativeStatusAsError) {
  UseYmsg();
  transport_.SetIncoming(ServerYmsg(168, 1, YmsgFields({{"104", "Linux:1"}, {"109", "sunny"}, {"117", "hey"}, {"124", "3"}})) +
                         ServerYmsg(2, -1, ""));
  RunYmsgReceiveLoop(connection_);
  EXPECT_TRUE(session_.sessionBegun.load());
  EXPECT_EQ(session_.sessionId(), (ChatSession::SessionId{0, 0, 0, 0}));
  EXPECT_EQ(events_.Events(),
            (std::vector<std::string>{"RoomText(yahoothought) Linux:1|sunny|hey||",
                                      "ServiceNotice(yahoomove) 4|*** Yahoo sent you a disconnection notice *poof*|"}));
  EXPECT_EQ(session_.counters.errorPackets.load(), 1u);
}

// Debug flag 0x20 turns the reports on. Key 999 is reported as an unexpected field and mode 7 as
// an unexpected text mode, and the line is still shown as plain text. The full packet report
// follows, with one pair per key. Its size is 52 = 14 + 12 + 10 + 8 + 8, since each pair is key,
// separator, value, separator.
TEST_F(Dispatch, YmsgRoomTextReportsUnexpectedFieldsAndModes) {
  UseYmsg();
  App().debugFlags = 0x20;
  transport_.SetIncoming(ServerYmsg(168, 1, YmsgFields({{"104", "Linux:1"}, {"109", "sunny"}, {"117", "odd"},
                                                        {"124", "7"}, {"999", "?"}})));
  RunYmsgReceiveLoop(connection_);
  EXPECT_EQ(events_.Events(), std::vector<std::string>{"RoomText(yahootext) Linux:1|sunny|odd||"});  // counts as text
  EXPECT_EQ(notices_.Notices(),
            (std::vector<std::string>{
                "UnexpectedField subject=999|detail=ChatText",
                "UnexpectedTextMode subject=7|detail=ChatText",
                "PacketReport subject=SpecialCaseNeedsHandling |detail=ChatText|number=168|count=1|size=52",
                "PacketPair subject=104|detail=roomname|bytes=Linux:1",
                "PacketPair subject=109|detail=guestname|bytes=sunny",
                "PacketPair subject=117|detail=usertext|bytes=odd",
                "PacketPair subject=124|detail=textmode|bytes=7",
                "PacketPair subject=999|detail=UNKNOWN|bytes=?",
            }));
}

// 32 characters is the longest name allowed. The 33-character name is dropped and reported with
// the whole payload length: 7 + 2 + 33 + 2 + 2 = 46.
TEST_F(Dispatch, NamesOver32CharactersAreFilteredByPayloadLength) {
  const std::string name33(33, 'n');
  const std::string ycht = "Linux:1\xC0\x80" + name33 + "\xC0\x80hi";
  transport_.SetIncoming(ServerYcht(0x41, 0, ycht) + ServerYcht(0x41, 0, "Linux:1\xC0\x80" + std::string(32, 'n') + "\xC0\x80ok"));
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(events_.Events(), (std::vector<std::string>{"PacketFiltered(yahootext) " + std::to_string(ycht.size()),
                                                         "RoomText(yahootext) Linux:1|" + std::string(32, 'n') + "|ok||"}));
}

// The last argument of InjectLocalPacket (true) adds the trailing "own" slot. A thought is wrapped
// as ". o O ( … )" with escape marks around the text. Every echo ends with the "<font CRVL ~>"
// tag. With no current room, the room shows as "noroom:1".
TEST_F(Dispatch, LocalEchoKeepsItsMarkAndGoesThroughTheYchtTable) {
  UseYmsg();  // a local echo is a YCHT packet whatever the protocol
  InjectLocalPacket(connection_, "Tester", "my words", LineKind::Speak, true);
  InjectLocalPacket(connection_, "Tester", "hmm", LineKind::Think, false);
  SetCurrentRoom("");
  InjectLocalPacket(connection_, "Tester", "waves", LineKind::Emote, false);
  // The YMSG loop also picks up the injected echoes and routes them through the YCHT table.
  RunYmsgReceiveLoop(connection_);
  EXPECT_EQ(events_.Events(), (std::vector<std::string>{
                                  "RoomText(yahootext) Linux:1|Tester|my words<font CRVL ~>||own",
                                  "RoomText(yahoothought) Linux:1|Tester|. o O ( \x1B[*mhmm\x1B[%m )<font CRVL ~>||",
                                  "RoomText(yahooemote) noroom:1|Tester|waves<font CRVL ~>||",
                              }));
}

// The echo payload is capped at 2023 bytes including its NUL, so the text gets 2022 − 17 = 2005
// bytes. A 3000-byte text is cut to 2005 bytes with no tag. A 1992-byte text leaves exactly 13
// bytes, so the tag fits. At 1993 bytes only 12 bytes are left, and the tag is left out whole
// rather than cut.
TEST_F(Dispatch, LocalEchoKeepsItsPayloadWithin2023Bytes) {
  const struct {
    size_t textLength;
    std::string shown;
  } rows[] = {
      // "Linux:1" C0 80 "Tester" C0 80 = 17 bytes; the text fills the rest but its NUL.
      {3000, std::string(2022 - 17, 'z')},
      {2022 - 17 - 13, std::string(2022 - 17 - 13, 'z') + "<font CRVL ~>"},
      {2022 - 17 - 12, std::string(2022 - 17 - 12, 'z')},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.textLength);
    InjectLocalPacket(connection_, "Tester", std::string(row.textLength, 'z'), LineKind::Speak, false);
    // Each row drains its one injected packet, and Take empties the recorder so the next row sees
    // only its own event.
    RunYchtReceiveLoop(connection_);
    EXPECT_EQ(events_.Take(), std::vector<std::string>{"RoomText(yahootext) Linux:1|Tester|" + row.shown + "||"});
  }
}

// The own line is made on the sending thread and handed to the session
// thread, which runs every handler: the events' one thread. The sender never
// waits, also not while the user interface holds incoming handling; the
// session thread shows the line in turn with the incoming packets.
TEST_F(Dispatch, LocalEchoIsHandledOnTheSessionThread) {
  // A separate RecordingEvents records the thread on which each event arrives, and the connection
  // is built on it.
  RecordingEvents events;
  ChatConnection connection{display_.Window(), transport_, session_, events};
  // The hold is set before the injection, so the checks below prove the sender neither waited on
  // it nor ran the handler.
  transport_.SetDispatchHeld(true);
  // The third sleep releases the hold. Without that, the loop would keep sleeping before
  // dispatching.
  recorder_.OnSleep([this](unsigned) {
    if (recorder_.Sleeps().size() >= 3) transport_.SetDispatchHeld(false);
  });
  InjectLocalPacket(connection, "Tester", "mine", LineKind::Speak, true);
  EXPECT_TRUE(events.Events().empty()) << "the sending thread ran the handler";
  EXPECT_TRUE(recorder_.Sleeps().empty()) << "the sending thread waited for the hold";
  transport_.SetIncoming(ServerYcht(0x41, 0, "Linux:1\xC0\x80sunny\xC0\x80hi"));
  std::thread::id sessionThread;
  // The loop runs on a new thread so that its id can be compared with the threads that recorded
  // the events.
  std::thread session([&] {
    sessionThread = std::this_thread::get_id();
    RunYchtReceiveLoop(connection);
  });
  session.join();
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"RoomText(yahootext) Linux:1|Tester|mine<font CRVL ~>||own",
                                                        "RoomText(yahootext) Linux:1|sunny|hi||"}));
  EXPECT_EQ(events.Threads(), (std::vector<std::thread::id>{sessionThread, sessionThread}));
  EXPECT_EQ(recorder_.Sleeps().size(), 3u) << "the own line waited for the hold, as incoming packets do";
}

// While held, the loop sleeps 50 ms at a time. The hook lifts the hold at the third sleep, which
// leaves exactly three sleeps and then the one event.
TEST_F(Dispatch, WaitsWhileHeldAndStopsWaitingWhenClosing) {
  recorder_.OnSleep([this](unsigned) {
    if (recorder_.Sleeps().size() == 3) transport_.SetDispatchHeld(false);
  });
  transport_.SetDispatchHeld(true);
  transport_.SetIncoming(ServerYcht(0x41, 0, "r\xC0\x80u\xC0\x80t"));
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(recorder_.Sleeps(), (std::vector<unsigned>{50, 50, 50}));
  EXPECT_EQ(events_.Events().size(), 1u);

  recorder_.Clear();
  transport_.SetDispatchHeld(true);
  // With closing set, the held loop does not sleep at all.
  App().closing = true;
  transport_.SetIncoming(ServerYcht(0x41, 0, "r\xC0\x80u\xC0\x80t"));
  RunYchtReceiveLoop(connection_);
  EXPECT_TRUE(recorder_.Sleeps().empty());
}

// Unknown YCHT types reach the session with their type in decimal (0x99 → 153, 0x33 → 51) and the
// raw payload, separators included.
TEST_F(Dispatch, UnknownYchtPacketsReachTheSessionAsUnhandled) {
  transport_.SetIncoming(ServerYcht(0x99, 0, "what is this") + ServerYcht(0x33, 0, "Tester\xC0\x80rolled"));
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(events_.Events(), (std::vector<std::string>{"UnhandledPacket(yahoounknown) 153|what is this",
                                                         "UnhandledPacket(yahoounknown) 51|Tester\xC0\x80rolled"}));
}

// A report needs both debug flag 0x20 and a shown category. Size 20 = (1 + 2 + 5 + 2) + (3 + 2 + 3
// + 2), and the escape byte in key 777's value is passed through unchanged.
TEST_F(Dispatch, UnknownYmsgPacketsAreReportedWithDebugNames) {
  UseYmsg();
  transport_.SetIncoming(ServerYmsg(99, 0, YmsgFields({{"1", "x"}})));
  RunYmsgReceiveLoop(connection_);
  EXPECT_TRUE(notices_.Notices().empty());  // reports are debug output
  App().debugFlags = 0x20;
  events_.categoriesShown = false;  // nor are they written while the category is hidden
  transport_.SetIncoming(ServerYmsg(99, -2, YmsgFields({{"1", "sunny"}})));
  RunYmsgReceiveLoop(connection_);
  EXPECT_TRUE(notices_.Notices().empty());
  events_.categoriesShown = true;
  transport_.SetIncoming(ServerYmsg(99, -2, YmsgFields({{"1", "sunny"}, {"777", "a\x1B" "b"}})));
  RunYmsgReceiveLoop(connection_);
  EXPECT_EQ(notices_.Notices(),
            (std::vector<std::string>{"PacketReport subject=Unknown |detail=UNKNOWN|number=99|count=-2|size=20",
                                      "PacketPair subject=1|detail=username|bytes=sunny",
                                      "PacketPair subject=777|detail=UNKNOWN|bytes=a\x1B" "b"}));
}

// Flag 0x01 logs both packets and 0x02 logs both only while the category is shown. Flag 0x04 logs
// one, and the final check shows it is the 0x71 packet with status 5.
TEST_F(Dispatch, LogsPacketsByTheDebugFlags) {
  const std::string stream = ServerYcht(0x41, 0, "r\xC0\x80u\xC0\x80t") + ServerYcht(0x71, 5, "oops");
  const struct {
    int flags;
    bool shown;
    size_t logged;
  } rows[] = {{0, true, 0}, {0x01, true, 2}, {0x04, true, 1}, {0x02, true, 2}, {0x02, false, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.flags);
    recorder_.Clear();
    App().debugFlags = row.flags;
    events_.categoriesShown = row.shown;
    transport_.SetIncoming(stream);
    RunYchtReceiveLoop(connection_);
    EXPECT_EQ(recorder_.DebugLines().size(), row.logged);
  }
  App().debugFlags = 0x04;
  recorder_.Clear();
  transport_.SetIncoming(stream);
  RunYchtReceiveLoop(connection_);
  EXPECT_EQ(recorder_.DebugLines(), std::vector<std::string>{"PACKET: type 0x71 status 5 length 4: oops"});
}

// Handlers are plain function pointers without context, so the call count lives in a global that
// the test resets first.
int g_handled = 0;

int ThrowingHandler(ChatConnection&, ChatPacket&, const PacketCategory&) { throw std::runtime_error("bad packet"); }

int CountingHandler(ChatConnection&, ChatPacket&, const PacketCategory&) {
  ++g_handled;
  return 0;
}

// Type 0x69 is not listed, so it reaches the counting terminator. Each throw ends only its own
// packet and raises one CrashDump question. The packet after the first throw is still handled,
// which shows the loop keeps going.
TEST_F(Dispatch, AnExceptionLeavingAHandlerEndsOnlyThatPacket) {
  static const DispatchEntry kEntries[] = {
      {0x41, kCategoryText, ThrowingHandler},
      {0, kCategoryUnknown, CountingHandler},
  };
  const DispatchTable table{Protocol::Ycht, kEntries};
  g_handled = 0;
  transport_.SetIncoming(ServerYcht(0x41, 0, "boom") + ServerYcht(0x69, 0, "1") + ServerYcht(0x41, 0, "boom"));
  RunReceiveLoop(connection_, table);
  EXPECT_EQ(notices_.Questions(), (std::vector<std::string>{"CrashDump", "CrashDump"}));
  EXPECT_EQ(g_handled, 1);
}

// A display that notes how deep its batch bracket is open.
class BracketDisplay : public MemoryDisplay {
 public:
  // Each batch opened raises the depth by one, so a handler sees 1 inside a single bracket and 2
  // if brackets were nested.
  void BeginBatch() override { ++depth; }
  void EndBatch() override { --depth; }
  // Read by DepthNotingHandler through g_bracket. It returns to 0 only if every BeginBatch was
  // matched by an EndBatch.
  int depth = 0;
};

// Lets the plain-function handler reach the test's display. The test sets it before the loop runs
// and clears it at the end.
BracketDisplay* g_bracket = nullptr;
std::vector<int> g_depths;

int DepthNotingHandler(ChatConnection&, ChatPacket&, const PacketCategory&) {
  g_depths.push_back(g_bracket->depth);
  return 0;
}

// The 0x69 packet falls to the terminator's DepthNotingHandler. Both noted depths are 1, even the
// one after the throw, so the failing handler's bracket was closed before the next packet.
TEST_F(Dispatch, EveryHandlerRunsInsideTheDisplaysBatchBracket) {
  static const DispatchEntry kEntries[] = {
      {0x41, kCategoryText, DepthNotingHandler},
      {0x42, kCategoryThought, ThrowingHandler},
      {0, kCategoryUnknown, DepthNotingHandler},
  };
  const DispatchTable table{Protocol::Ycht, kEntries};
  BracketDisplay display;
  g_bracket = &display;
  g_depths.clear();
  RecordingNotices notices{display.Window()};
  // The connection is built on the bracket display so that the loop's batch calls reach
  // BracketDisplay rather than the fixture's display.
  ChatConnection connection{display.Window(), transport_, session_, events_};
  transport_.SetIncoming(ServerYcht(0x41, 0, "one") + ServerYcht(0x42, 0, "boom") + ServerYcht(0x69, 0, "two"));
  RunReceiveLoop(connection, table);
  EXPECT_EQ(g_depths, (std::vector<int>{1, 1}));
  EXPECT_EQ(display.depth, 0) << "the bracket is closed after each handler, a failing one too";
  g_bracket = nullptr;
}

}  // namespace
