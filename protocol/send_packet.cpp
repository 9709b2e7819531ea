#include "protocol/send_packet.h"

#include <mutex>

#include "platform/fault_release.h"
#include "protocol/packet_header.h"

namespace {
std::mutex& SendLock() {
  static std::mutex lock;  // created on first use
  return lock;
}
}  // namespace

int SendPacket(ChatConnection& connection, PacketBuilder& packet, const char* label) {
  // Released also when a handler sending a reply faults under the guard.
  platform::ReleasedOnFault<std::mutex> lock(SendLock());
  const size_t header = HeaderSize(packet.protocol());
  StoreLength(packet.protocol(), packet.data(), packet.size() > header ? static_cast<uint32_t>(packet.size() - header) : 0);
  int result = connection.transport.SendAll(packet.data(), packet.size(), label);
  connection.session.counters.packetsSent.fetch_add(1);
  return result;
}
