#pragma once
// Reports about packets the handlers could not use: missing fields, unhandled
// packets and unexpected fields. They are debugging aids: missing fields and
// unhandled packets are reported only while the "Malformed Packets" debug bit
// (0x20 of [Debug] Flags) is set.
#include <string_view>

#include "protocol/category_table.h"
#include "protocol/chat_connection.h"
#include "protocol/chat_packet.h"

// Writes "*** Error in '%s'(0x%02X) packet\r\n*** expected field '%s' was not
// found." with the category's name ("" without one), the packet type and the
// field label, then the payload, in the Error style. Returns -1 always.
int ReportMissingField(ChatConnection& connection, const ChatPacket& packet, const PacketCategory* category,
                       const char* fieldLabel);

// The unhandled-packet report: "%s(pkt: 0x%02X) (nam: %s) (err: %ld) (len: %ld)"
// in the Text style with the label, the type, the service's name, the status
// and the length, then one Debug line "%3s(%s) %s" per YMSG pair (key, the
// key's name, the printable value). The packet is not changed. Labels:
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

// "Unexpected field '%s' in %s packet" with the key and the service's name.
void ReportUnexpectedField(ChatConnection& connection, std::string_view key, unsigned service);
// "Unexpected text mode '%s' in %s packet" with the mode and the service's name.
void ReportUnexpectedTextMode(ChatConnection& connection, std::string_view mode, unsigned service);
