// Requests about presence and buddies: away status, buddy group changes.
#include <string>

#include "core/numbers.h"
#include "protocol/request_support.h"
#include "protocol/requests.h"
#include "protocol/send_packet.h"

namespace {
constexpr int kCustomAwayCode = 10;

int SendBuddyChange(ChatConnection& connection, uint16_t service, std::string_view buddy, std::string_view group,
                    const char* label) {
  if (connection.ycht()) return 0;
  PacketBuilder packet;
  BeginYmsgPacket(packet, service, kYmsgStatusNone, connection.session);
  AppendYmsgField(packet, YmsgKey::UserName, ChatId());
  AppendYmsgField(packet, YmsgKey::BuddyName, buddy);
  AppendYmsgField(packet, YmsgKey::BuddyGroup, group);
  return SendPacket(connection, packet, label);
}
}  // namespace

int SendAway(ChatConnection& connection, std::string_view room, std::string_view code, std::string_view message) {
  PacketBuilder packet;
  if (connection.ycht()) {
    BeginYchtPacket(packet, YchtType::Away);
    packet.Put(room);
    packet.Put(kFieldSeparator);
    packet.Put(code);
    packet.Put(kFieldSeparator);
    packet.Put(message);
  } else {
    const int number = ParseInt(std::string(code).c_str());
    BeginYmsgPacket(packet, YmsgService::MsgrAway, kYmsgStatusNone, connection.session);
    if (number == kCustomAwayCode) {
      AppendYmsgField(packet, YmsgKey::AwayState, "99");
      AppendYmsgField(packet, YmsgKey::TextAway, message);
    } else {
      AppendYmsgField(packet, YmsgKey::AwayState, code);
    }
    AppendYmsgField(packet, YmsgKey::AwayIcon, number == 0 ? "0" : "1");
  }
  return SendPacket(connection, packet, "send your 'away' status");
}

int AddBuddy(ChatConnection& connection, std::string_view buddy, std::string_view group) {
  return SendBuddyChange(connection, YmsgService::BuddyAdded, buddy, group, "add buddy");
}

int DeleteBuddy(ChatConnection& connection, std::string_view buddy, std::string_view group) {
  return SendBuddyChange(connection, YmsgService::BuddyDeleted, buddy, group, "Delete buddy");
}
