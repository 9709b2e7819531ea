// Private messages, file offers, invitations and the conference and voice
// notices of both protocols.
#include <string>
#include <string_view>
#include <vector>

#include "protocol/handler_support.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"

namespace {
// Every private message from these handlers goes to the events receiver through here, with the
// packet's origin.
void Deliver(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category,
             const PrivateMessageEvent& message) {
  connection.events.PrivateMessage(OriginOf(packet, category), message);
}

void InviteFailed(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category,
                  std::string_view line) {
  connection.events.ServiceNotice(OriginOf(packet, category),
                                  ServiceNoticeEvent{ServiceNoticeEvent::Kind::InviteFailed, line, {}});
}

// Voice and conference invitations have their own text; any other service gets the closing line.
const char* ConferenceText(unsigned service) {
  switch (service) {
    case YmsgService::VoiceInvite: return "!!! Sent you a voice invitation";
    case YmsgService::ConferenceInvite: return "!!! Sent you a conference invitation";
    default: return "!!! closed the conference";
  }
}
}  // namespace

// The YCHT fields come in order as sender, recipient and text. Any fields after those are skipped,
// and the last one is taken as the session ID.
int HandleYchtPrivateMessage(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  YchtFieldWalk fields(packet);
  const char* sender = fields.Next();
  const char* recipient = fields.Next();
  if (!recipient) return DropForMissingField(connection, packet, category, "to");
  const char* text = fields.Next();
  if (!text) return DropForMissingField(connection, packet, category, "message");
  const char* session = nullptr;
  while (fields.HasNext()) session = fields.Next();
  if (!session) return DropForMissingField(connection, packet, category, "SessionID");
  // Drops the packet when the sender or the recipient name is too long.
  if (AnyNameTooLong({sender, recipient})) return DropPacket(connection, packet, category);
  Deliver(connection, packet, category, PrivateMessageEvent{sender, recipient, text, session});
  return 0;
}

// All names are checked before anything is delivered, so one overlong name drops the whole packet
// and none of its messages are shown.
int HandleYmsgPrivateMessage(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  const std::vector<YmsgMessage> messages = ReadYmsgMessages(connection, packet);
  for (const YmsgMessage& message : messages)
    if (AnyNameTooLong({message.sender, message.recipient})) return DropPacket(connection, packet, category);
  for (const YmsgMessage& message : messages)
    Deliver(connection, packet, category, PrivateMessageEvent{message.sender, message.recipient, message.text, {}});
  return 0;
}

int HandleYmsgFileTransfer(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // Only status 1 is handled; any other status ends here with 0.
  if (!ExpectStatus(connection, packet, 1)) return 0;
  const char* values[3];
  // A missing key makes the handler return -1 rather than 0.
  if (!ReadRequiredKeys(connection, packet, category,
                        {YmsgKey::PmFromUserName, YmsgKey::PmToUserName, YmsgKey::FileUrl}, values))
    return -1;
  const auto [sender, recipient, address] = values;
  if (AnyNameTooLong({sender, recipient})) return DropPacket(connection, packet, category);
  // The file's address is delivered as a private message, wrapped between two escape sequences.
  const std::string text = std::string("\x1B[lm") + address + "\x1B[xlm";
  Deliver(connection, packet, category, PrivateMessageEvent{sender, recipient, text, {}});
  return 0;
}

int HandleYchtInvite(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // These three negative statuses each become an invite-failed notice, and the fields are not
  // read.
  switch (packet.status) {
    case -15: InviteFailed(connection, packet, category, "*** Invite failed, bad or empty request."); return 0;
    case -12: InviteFailed(connection, packet, category, "*** Invite failed, your room is unsuitable."); return 0;
    case -11: InviteFailed(connection, packet, category, "*** Invite failed, unknown or offline user."); return 0;
    default: break;
  }
  YchtFieldWalk fields(packet);
  // The first field is skipped; a packet with nothing after it goes to the unknown-packet handler.
  fields.Next();
  if (!fields.HasNext()) return HandleYchtUnknown(connection, packet, category);
  const char* room = fields.Next();
  const char* inviter = fields.Next();
  if (!inviter) return DropForMissingField(connection, packet, category, "user");
  if (NameTooLong(inviter)) return DropPacket(connection, packet, category);
  connection.events.Invitation(OriginOf(packet, category), InvitationEvent{inviter, {}, room, {}, {}});
  return 0;
}

int HandleYmsgInvite(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  if (!ExpectStatus(connection, packet, 1)) return 0;
  const ReceivedPacket received(packet);
  const char* room = nullptr;
  const char* message = nullptr;
  const char* invitee = nullptr;
  const char* inviter = nullptr;
  const char* flags = nullptr;
  const char* space = nullptr;
  bool unexpected = false;
  // If a key repeats, its last value wins. Unknown keys set `unexpected` but do not stop the walk.
  for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
    switch (pair.number) {
      case YmsgKey::RoomName: room = pair.value; break;
      case YmsgKey::UserText: message = pair.value; break;
      case YmsgKey::InviteToUserName: invitee = pair.value; break;
      case YmsgKey::InviteFromUserName: inviter = pair.value; break;
      case YmsgKey::RoomFlags: flags = pair.value; break;
      case YmsgKey::RoomSpace: space = pair.value; break;
      default: unexpected = true;
    }
  }
  // An unexpected key is reported, and the invitation is still processed.
  if (unexpected) received.Report(connection, kSpecialCaseLabel);
  // Without an inviter or an invitee, the packet is ignored silently. A missing room, flags or
  // space drops the packet, naming the first missing key number.
  if (!inviter || !invitee) return 0;
  if (!room || !flags || !space) return DropForMissingField(connection, packet, category, !room ? "104" : !flags ? "126" : "129");
  // The room name must be shorter than kRoomNameLimit, as well as both names passing the length
  // check.
  if (AnyNameTooLong({inviter, invitee}) || std::string_view(room).size() >= kRoomNameLimit)
    return DropPacket(connection, packet, category);
  connection.events.Invitation(OriginOf(packet, category),
                               InvitationEvent{inviter, invitee, room, space, message ? message : ""});
  return 0;
}

int HandleYmsgInviteFailed(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  if (ExpectStatus(connection, packet, -1)) InviteFailed(connection, packet, category, "*** Invite Failed");
  return 0;
}

// Builds a user notice about a voice or conference invitation, or a closed conference, from the
// highest-ranked sender key.
int HandleYmsgConferenceNotice(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  const ReceivedPacket received(packet);
  const char* sender = nullptr;
  int rank = 0;  // the conference inviter (50) before the sender (4) before the user (1)
  // Pairs are read only for status 1; for any other status there is no sender, so the packet is
  // reported.
  if (packet.status == 1) {
    for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
      // The ranks are 3, 2 and 1 in the order the existing comment gives. A pair wins only with a
      // strictly higher rank, so among equal keys the first one is kept.
      const int pairRank = pair.number == YmsgKey::ConfInviteFromUserName ? 3
                           : pair.number == YmsgKey::PmFromUserName         ? 2
                           : pair.number == YmsgKey::UserName               ? 1
                                                                            : 0;
      if (pairRank > rank) {
        rank = pairRank;
        sender = pair.value;
      }
    }
  }
  if (!sender) {
    received.Report(connection, kSpecialCaseLabel);
    return 0;
  }
  if (NameTooLong(sender)) return DropPacket(connection, packet, category);
  connection.events.UserNotice(OriginOf(packet, category),
                               UserNoticeEvent{sender, ConferenceText(packet.type & kPacketTypeMask)});
  return 0;
}
