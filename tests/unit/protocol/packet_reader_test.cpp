// Reading packets from crafted streams.
#include <cstring>

#include "protocol/packet_reader.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

class PacketReader : public ProtocolTest {
 protected:
  // Returns ReadPacket's result: 1 when a whole packet was read, 0 otherwise.
  int Read() { return ReadPacket(connection_, packet_); }
  // Builds the payload from the stored length rather than stopping at the first NUL, so payloads
  // that contain zero bytes compare whole.
  std::string Payload() const { return std::string(packet_.payload, packet_.length); }
  ChatPacket packet_;
};

TEST_F(PacketReader, DecodesBothHeaders) {
  transport_.SetIncoming(ServerYcht(0x41, 0xFFDF, "room\xC0\x80user"));
  ASSERT_EQ(Read(), 1);
  EXPECT_EQ(packet_.type, 0x41u);
  // The YCHT status 0xFFDF is read as a signed 16-bit value: 65503 - 65536 = -33.
  EXPECT_EQ(packet_.status, -33);
  EXPECT_EQ(Payload(), "room\xC0\x80user");
  EXPECT_EQ(packet_.payload[packet_.length], 0);
  // YCHT headers carry no session id, so the packet's four id bytes stay zero.
  EXPECT_EQ(std::memcmp(packet_.sessionId, "\0\0\0\0", 4), 0);

  UseYmsg();
  transport_.SetIncoming(ServerYmsg(152, -1, "114\xC0\x80-35\xC0\x80", "\xAA\xBB\xCC\xDD"));
  ASSERT_EQ(Read(), 1);
  EXPECT_EQ(packet_.type, 152u);
  EXPECT_EQ(packet_.status, -1);
  // "114", C0 80, "-35", C0 80 make 3 + 2 + 3 + 2 = 10 bytes.
  EXPECT_EQ(packet_.length, 10u);
  EXPECT_EQ(std::memcmp(packet_.sessionId, "\xAA\xBB\xCC\xDD", 4), 0);
  // Both packets count, one for each protocol.
  EXPECT_EQ(session_.counters.packetsReceived.load(), 2u);
  EXPECT_TRUE(notices_.Notices().empty());
}

TEST_F(PacketReader, SkipsGarbageBeforeAHeader) {
  UseYmsg();
  transport_.SetIncoming("garbag!" + ServerYmsg(168, 1, "104\xC0\x80Linux\xC0\x80"));
  ASSERT_EQ(Read(), 1);
  EXPECT_EQ(packet_.type, 168u);
  EXPECT_EQ(Payload(), "104\xC0\x80Linux\xC0\x80");
  // "garbag!" is 7 bytes long, all of which are skipped before the YMSG header.
  EXPECT_EQ(notices_.Notices(), (std::vector<std::string>{"Resynchronizing", "Resynchronized count=7"}));
  EXPECT_EQ(session_.counters.packetsReceived.load(), 1u);
}

TEST_F(PacketReader, ARunOfYBytesCostsOneReceivePerHeaderNotPerByte) {
  for (Protocol protocol : {Protocol::Ymsg, Protocol::Ycht}) {
    SCOPED_TRACE(protocol == Protocol::Ycht ? "YCHT" : "YMSG");
    notices_.Take();
    recorder_.Clear();
    if (protocol == Protocol::Ycht) UseYcht();
    else UseYmsg();
    const std::string packet = protocol == Protocol::Ycht ? ServerYcht(0x69, 0, "1") : ServerYmsg(11, 1, "");
    // 4000 'Y' bytes: each one could start a header, so the search cannot skip them just by
    // looking at the first byte.
    const size_t garbage = 4000;
    transport_.RecordReceives(true);
    const size_t receivesBefore = transport_.ReceiveCalls().size();
    transport_.SetIncoming(std::string(garbage, 'Y') + packet);
    ASSERT_EQ(Read(), 1);
    EXPECT_EQ(notices_.Notices().back(), "Resynchronized count=4000");
    // A byte-at-a-time search would take 4000 receives and 4000 debug lines.
    const size_t header = protocol == Protocol::Ycht ? 16 : 20;
    // The bound allows one receive per half header plus 3: 4000 / 10 + 3 = 403 for YMSG and 4000 /
    // 8 + 3 = 503 for YCHT.
    EXPECT_LE(transport_.ReceiveCalls().size() - receivesBefore, garbage / (header / 2) + 3);
    EXPECT_LE(recorder_.DebugLines().size(), garbage / (header / 2) + 1);
    transport_.RecordReceives(false);
  }
}

TEST_F(PacketReader, DiscardsAWholeHeaderWithoutY) {
  // 20 bytes with no 'Y' after the first byte, then a packet.
  UseYmsg();
  // One 'Y' followed by the 19 letters a to s is a whole 20-byte header with no later 'Y', so all
  // 20 bytes go in one step.
  transport_.SetIncoming("Yabcdefghijklmnopqrs" + ServerYmsg(4, 0, ""));
  ASSERT_EQ(Read(), 1);
  EXPECT_EQ(packet_.type, 4u);
  EXPECT_EQ(notices_.Notices().back(), "Resynchronized count=20");
}

TEST_F(PacketReader, TakesAYchtHeaderWithAnotherVersionForCorruption) {
  std::string bad = ServerYcht(0x41, 0, "x");
  bad[7] = 0x7D;  // 00 00 01 7D is what clients send, not what servers send
  transport_.SetIncoming(bad + ServerYcht(0x69, 0, "3"));
  ASSERT_EQ(Read(), 1);
  EXPECT_EQ(packet_.type, 0x69u);
  EXPECT_EQ(Payload(), "3");
  // The corrupt packet, 16 header bytes plus its 1-byte payload, is skipped whole: count=17.
  EXPECT_EQ(notices_.Notices().back(), "Resynchronized count=17");
}

TEST_F(PacketReader, AcceptsTheLargestPayloadAndDrainsAHugeOne) {
  UseYmsg();
  transport_.RecordReceives(true);
  // A 2022-byte payload is still read; at 2023 bytes the reader drains the packet instead of
  // keeping it.
  std::string largest(2022, 'a'), huge(2023, 'b');
  transport_.SetIncoming(ServerYmsg(20, 0, largest) + ServerYmsg(20, 0, huge) + ServerYmsg(11, 1, "9\xC0\x80" "2\xC0\x80"));
  ASSERT_EQ(Read(), 1);
  EXPECT_EQ(packet_.length, 2022u);
  EXPECT_EQ(Payload(), largest);
  EXPECT_EQ(packet_.payload[2022], 0);
  ASSERT_EQ(Read(), 1);
  EXPECT_EQ(packet_.type, 11u);
  EXPECT_EQ(Payload(), "9\xC0\x80" "2\xC0\x80");
  EXPECT_EQ(notices_.Notices(), (std::vector<std::string>{"HugePacket count=2023", "HugePacketEaten"}));
  size_t drained = 0;
  for (const auto& call : transport_.ReceiveCalls()) {
    if (call.label != "eat huge packet") continue;
    // The huge payload is drained in receives of at most 1024 bytes, which here add up to exactly
    // 2023, for example 1024 + 999.
    EXPECT_LE(call.requested, 1024u);
    drained += call.requested;
  }
  EXPECT_EQ(drained, 2023u);
  // The drained packet counts as received along with the other two.
  EXPECT_EQ(session_.counters.packetsReceived.load(), 3u);
}

TEST_F(PacketReader, ReadsAnEmptyPayload) {
  transport_.SetIncoming(ServerYcht(0x62, 0, "") + ServerYcht(0x69, 0, "1"));
  ASSERT_EQ(Read(), 1);
  EXPECT_EQ(packet_.length, 0u);
  // Even an empty payload is NUL-terminated at index 0.
  EXPECT_EQ(packet_.payload[0], 0);
  ASSERT_EQ(Read(), 1);
  EXPECT_EQ(Payload(), "1");
}

// Cuts the 21-byte packet (16-byte header, "hello") at each point: nothing at all ends quietly,
// while a partial header or payload reports what arrived.
TEST_F(PacketReader, ReportsAStreamCutOff) {
  const struct {
    const char* name;
    size_t keep;  // bytes of the packet that arrive
    const char* line;
  } rows[] = {
      {"at a packet boundary", 0, nullptr},
      {"inside the header", 9, "ShortRead subject=Read packet header|number=16|count=9"},
      {"after the header", 16, "ShortRead subject=Read packet data|number=5"},
      {"one byte into the payload", 17, "ShortRead subject=Read packet data|number=5|count=1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    notices_.Take();
    transport_.SetIncoming(ServerYcht(0x41, 0, "hello").substr(0, row.keep));
    // Every cut-off ends the read with 0, whether or not a notice is given.
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(notices_.Notices(), row.line ? std::vector<std::string>{row.line} : std::vector<std::string>{});
  }
}

TEST_F(PacketReader, SaysTheConnectionIsClosedWhenTheProgramClosedIt) {
  // The program closes the connection while the reader waits for the payload.
  struct ClosingTransport : MemoryTransport {
    using MemoryTransport::MemoryTransport;
    // Closes the socket as soon as a receive returns less than it asked for, the way the program
    // closes the connection during a read.
    int Receive(uint8_t* b, size_t n, const char* label) override {
      int got = MemoryTransport::Receive(b, n, label);
      if (got < static_cast<int>(n)) CloseSocket();
      return got;
    }
  } closing(ServerYcht(0x41, 0, "hello").substr(0, 18));
  ChatConnection connection{display_.Window(), closing, session_, events_};
  EXPECT_EQ(ReadPacket(connection, packet_), 0);
  // A short read on a socket the program closed gives ReadOnClosed rather than a ShortRead report.
  EXPECT_EQ(notices_.Notices(), std::vector<std::string>{"ReadOnClosed"});
}

TEST_F(PacketReader, StopsQuietlyOnAReceiveError) {
  transport_.SetIncoming(ServerYcht(0x41, 0, "hello"));
  // The receive fails at byte 18, within the payload.
  transport_.FailReceiveAt(18);
  EXPECT_EQ(Read(), 0);
  EXPECT_TRUE(notices_.Notices().empty());  // the transport reports its own errors
  transport_.SetIncoming(ServerYcht(0x41, 0, "x"));
  // size_t(-1) turns the failure off; the closed socket alone then makes the read return 0.
  transport_.FailReceiveAt(size_t(-1));
  transport_.CloseSocket();
  EXPECT_EQ(Read(), 0);
}

}  // namespace
