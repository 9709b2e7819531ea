// Requests about presence and buddies: away status, buddy group changes.
#include <string>

#include "core/numbers.h"
#include "protocol/request_support.h"
#include "protocol/requests.h"
#include "protocol/send_packet.h"

namespace {
constexpr uint16_t kServiceAway = 3;
constexpr uint16_t kServiceAddBuddy = 131;
constexpr uint16_t kServiceDeleteBuddy = 132;
constexpr int kCustomAwayCode = 10;

int SendBuddyChange(ChatConnection& connection, uint16_t service, std::string_view buddy, std::string_view group,
                    const char* label) {
  if (IsYchtMode()) return 0;
  PacketBuilder packet;
  BeginYmsgPacket(packet, service, kYmsgStatusNone, connection.session);
  AppendYmsgField(packet, "1", ChatId());
  AppendYmsgField(packet, "7", buddy);
  AppendYmsgField(packet, "65", group);
  return SendPacket(connection, packet, label);
}
}  // namespace

int SendAway(ChatConnection& connection, std::string_view room, std::string_view code, std::string_view message) {
  PacketBuilder packet;
  if (IsYchtMode()) {
    BeginYchtPacket(packet, 0x21);
    packet.Put(room);
    packet.Put(kFieldSeparator);
    packet.Put(code);
    packet.Put(kFieldSeparator);
    packet.Put(message);
  } else {
    const int number = ParseInt(std::string(code).c_str());
    BeginYmsgPacket(packet, kServiceAway, kYmsgStatusNone, connection.session);
    if (number == kCustomAwayCode) {
      AppendYmsgField(packet, "10", "99");
      AppendYmsgField(packet, "19", message);
    } else {
      AppendYmsgField(packet, "10", code);
    }
    AppendYmsgField(packet, "47", number == 0 ? "0" : "1");
  }
  return SendPacket(connection, packet, "send your 'away' status");
}

int AddBuddy(ChatConnection& connection, std::string_view buddy, std::string_view group) {
  return SendBuddyChange(connection, kServiceAddBuddy, buddy, group, "add buddy");
}

int DeleteBuddy(ChatConnection& connection, std::string_view buddy, std::string_view group) {
  return SendBuddyChange(connection, kServiceDeleteBuddy, buddy, group, "Delete buddy");
}
