#pragma once
// Steps the incoming handlers share: where an event came from, the bounds a
// handler holds the server to (names, fields, counts), and reading all pairs
// of a YMSG payload.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "protocol/chat_connection.h"
#include "protocol/chat_packet.h"
#include "protocol/field_walk.h"
#include "protocol/wire_names.h"

struct PacketCategory;

// Names from the server have at most this many characters; a handler drops a
// packet that carries a longer one.
inline constexpr size_t kMaxNameLength = 32;
// Room names have fewer than this many characters.
inline constexpr size_t kRoomNameLimit = 64;

// The origin of the packet's events: the category and the payload length.
EventOrigin OriginOf(const ChatPacket& packet, const PacketCategory& category);
// The payload as text, up to its first NUL byte.
std::string_view PayloadText(const ChatPacket& packet);

// True when `name` is longer than kMaxNameLength.
inline bool NameTooLong(std::string_view name) { return name.size() > kMaxNameLength; }
// True when any of `names` is longer than kMaxNameLength.
bool AnyNameTooLong(std::initializer_list<std::string_view> names);

// Drops the packet by the protocol's rules: PacketFiltered with its origin.
// Returns 0.
int DropPacket(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category);
// A missing field: the missing-field report (ReportMissingField, debug only)
// and DropPacket. Returns -1.
int DropForMissingField(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category,
                        const char* fieldLabel);

// ASCII case-insensitive equality.
bool SameNoCase(std::string_view a, std::string_view b);
// True when `name` is the Chat ID (without regard to case).
bool IsChatId(std::string_view name);

// The number a field holds: decimal digits after an optional sign; `fallback`
// when the text is missing or does not begin with a digit (after the sign).
int FieldNumber(const char* text, int fallback);
// The unsigned number a field holds (bit masks such as the capabilities):
// decimal digits, no sign, up to 4294967295; `fallback` when the text is
// missing, does not begin with a digit or holds a larger number.
uint32_t UnsignedFieldNumber(const char* text, uint32_t fallback);

// True when the packet's status is `status`; otherwise the packet is reported
// as a known packet in a form not handled (debug only). Call it before the
// packet is cut into fields.
bool ExpectStatus(ChatConnection& connection, const ChatPacket& packet, int32_t status);

// The values of `keys` (each YMSG key's last value) into `values`, in order.
// True when every key came; otherwise the packet is dropped for the first
// missing key (DropForMissingField with the key's number).
bool ReadRequiredKeys(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category,
                      std::initializer_list<YmsgKey::Value> keys, const char** values);

// Every key/value pair of a YMSG payload, in order. The packet is cut into
// fields as NextYmsgPair does.
std::vector<YmsgPair> ReadYmsgPairs(ChatConnection& connection, ChatPacket& packet);

// A message in YMSG pairs: sender (4), recipient (5) and text (14).
struct YmsgMessage {
  const char* sender;
  const char* recipient;
  const char* text;
};
// The messages of a YMSG payload: each time the three keys have all come,
// one message, and the three start again.
std::vector<YmsgMessage> ReadYmsgMessages(ChatConnection& connection, ChatPacket& packet);

// The buddy status carried by YMSG `pairs` from index `first` on (the handler
// of buddy status, presence_handlers.cpp; the login notice hands it the rest
// of its packet): one BuddyStatus event, or the packet dropped when a name is
// too long. The mode is 1 for ChatLogOn, else 2.
int YmsgBuddyStatusFrom(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category,
                        const std::vector<YmsgPair>& pairs, size_t first);
