// The send lock: packets sent from several threads at once never interleave
// on the wire, even over a transport that writes each packet in pieces.
#include <thread>
#include <vector>

#include "protocol/send_packet.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// Sends every packet one byte at a time, letting other threads run between
// the bytes, into one shared stream.
class PieceByPieceTransport : public MemoryTransport {
 public:
  int SendAll(const uint8_t* data, size_t length, const char*) override {
    for (size_t i = 0; i < length; ++i) {
      {
        std::lock_guard<std::mutex> lock(streamLock_);
        stream_ += static_cast<char>(data[i]);
      }
      std::this_thread::yield();
    }
    return 1;
  }
  std::string Stream() {
    std::lock_guard<std::mutex> lock(streamLock_);
    return stream_;
  }

 private:
  std::mutex streamLock_;
  std::string stream_;
};

class SendLock : public ProtocolTest {};

TEST_F(SendLock, PacketsFromTwoThreadsNeverInterleave) {
  PieceByPieceTransport pieces;
  ChatConnection connection{display_.Window(), pieces, session_, events_};
  constexpr int kPackets = 200;
  auto sender = [&](char fill) {
    for (int i = 0; i < kPackets; ++i) {
      PacketBuilder packet;
      BeginYchtPacket(packet, 0x41);
      packet.Put(std::string(8, fill));
      SendPacket(connection, packet, "send your text");
    }
  };
  std::thread a(sender, 'a'), b(sender, 'b');
  a.join();
  b.join();
  // The stream is 400 whole packets, each of one filler.
  const std::string stream = pieces.Stream();
  const std::string header = ClientYcht(0x41, std::string(8, 'a')).substr(0, 16);
  ASSERT_EQ(stream.size(), size_t(2 * kPackets * 24));
  int as = 0, bs = 0;
  for (size_t at = 0; at < stream.size(); at += 24) {
    ASSERT_EQ(stream.substr(at, 16), header) << "packet at " << at;
    const std::string payload = stream.substr(at + 16, 8);
    ASSERT_TRUE(payload == std::string(8, 'a') || payload == std::string(8, 'b')) << "packet at " << at;
    (payload[0] == 'a' ? as : bs)++;
  }
  EXPECT_EQ(as, kPackets);
  EXPECT_EQ(bs, kPackets);
  EXPECT_EQ(session_.counters.packetsSent.load(), uint32_t(2 * kPackets));
}

}  // namespace
