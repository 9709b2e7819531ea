#include "protocol/send_packet.h"

#include <mutex>

namespace {
std::mutex& SendLock() {
  static std::mutex lock;  // created on first use
  return lock;
}

void FixLength(PacketBuilder& packet) {
  uint8_t* p = packet.data();
  size_t header = HeaderSize(packet.protocol());
  uint32_t length = packet.size() > header ? static_cast<uint32_t>(packet.size() - header) : 0;
  if (packet.protocol() == Protocol::Ycht) {
    p[12] = static_cast<uint8_t>(length >> 24);
    p[13] = static_cast<uint8_t>(length >> 16);
    p[14] = static_cast<uint8_t>(length >> 8);
    p[15] = static_cast<uint8_t>(length);
  } else {
    p[8] = static_cast<uint8_t>(length >> 8);
    p[9] = static_cast<uint8_t>(length);
  }
}
}  // namespace

int SendPacket(ChatConnection& connection, PacketBuilder& packet, const char* label) {
  std::lock_guard<std::mutex> lock(SendLock());
  FixLength(packet);
  int result = connection.transport.SendAll(packet.data(), packet.size(), label);
  connection.session.counters.packetsSent.fetch_add(1);
  return result;
}
