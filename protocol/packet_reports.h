#pragma once
// Reports about packets the handlers could not use: missing fields, unhandled
// packets and unexpected fields. They are debugging aids: missing fields and
// unhandled packets are reported only while the "Malformed Packets" debug bit
// (0x20 of [Debug] Flags) is set.
#include <string_view>

#include "protocol/category_table.h"
#include "protocol/chat_connection.h"
#include "protocol/chat_packet.h"

// Reports MissingField with the category's name ("" without one), the field
// label, the packet type and the payload. Returns -1 always.
int ReportMissingField(ChatConnection& connection, const ChatPacket& packet, const PacketCategory* category,
                       const char* fieldLabel);

// The unhandled-packet report: PacketReport with the label, the service's
// name, the type, the status and the length, then one PacketPair per YMSG
// pair (the key, its name and its value). The packet is not changed. Labels:
inline constexpr char kSpecialCaseLabel[] = "SpecialCaseNeedsHandling ";
inline constexpr char kUnexpectedChallengeLabel[] = "UnexpectedChallenge ";
inline constexpr char kUnknownLabel[] = "Unknown ";
void ReportPacket(ChatConnection& connection, const ChatPacket& packet, const char* label);

// A packet as it arrived, kept for a report after its handler has cut it into
// fields. The copy is taken only when reports are on at construction, and
// Report shows only a copy that was taken: reports switched on in between
// show nothing (never an unset record).
class ReceivedPacket {
 public:
  explicit ReceivedPacket(const ChatPacket& packet);
  // ReportPacket on the kept copy; nothing when no copy was taken.
  void Report(ChatConnection& connection, const char* label) const;

 private:
  bool kept_;
  ChatPacket copy_;
};

// UnexpectedField with the key and the service's name.
void ReportUnexpectedField(ChatConnection& connection, std::string_view key, unsigned service);
// UnexpectedTextMode with the mode and the service's name.
void ReportUnexpectedTextMode(ChatConnection& connection, std::string_view mode, unsigned service);
