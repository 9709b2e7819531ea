/*
 * Implements the steps the incoming handlers share: an event origin from a packet and its
 * category, bounds on names and numbers, and dropping a packet with a PacketFiltered event. The
 * YMSG readers build on one another. ReadYmsgPairs walks the payload with NextYmsgPair, which cuts
 * it into NUL-terminated fields in place. ReadRequiredKeys and ReadYmsgMessages then pick values
 * out of that list. Every text pointer they hand out points into the packet record's payload.
 */
#include "protocol/handler_support.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "protocol/packet_reports.h"
#include "protocol/request_support.h"
#include "protocol/wire_names.h"

EventOrigin OriginOf(const ChatPacket& packet, const PacketCategory& category) {
  return EventOrigin{category, packet.length};
}

std::string_view PayloadText(const ChatPacket& packet) {
  // strnlen stops at packet.length, so a payload with no NUL byte gives exactly length bytes, and
  // an empty payload gives an empty view.
  return std::string_view(packet.payload, strnlen(packet.payload, packet.length));
}

bool AnyNameTooLong(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (NameTooLong(name)) return true;
  return false;
}

int DropPacket(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category) {
  connection.events.PacketFiltered(OriginOf(packet, category));
  return 0;
}

int DropForMissingField(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category,
                        const char* fieldLabel) {
  ReportMissingField(connection, packet, &category, fieldLabel);
  // The report comes before the drop event; DropPacket's 0 is discarded, so a missing field
  // returns -1 where a plain drop returns 0.
  DropPacket(connection, packet, category);
  return -1;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII A-Z is folded; bytes above 0x7F must match exactly, so "Bob" equals "bOB" but
    // accented letters in different case do not.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsChatId(std::string_view name) { return SameNoCase(name, ChatId()); }

int FieldNumber(const char* text, int fallback) {
  if (!text) return fallback;
  // The sign is skipped before the digit test: "-12" reads 12 and is negated at the end, "+7"
  // gives 7, and a lone "-" gives the fallback.
  const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
  if (*digits < '0' || *digits > '9') return fallback;
  int64_t value = 0;
  for (const char* p = digits; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // The check runs after each digit, so "2147483648" and also "-2147483648" give the fallback.
    // Digits end at the first non-digit: "12ab" gives 12.
    if (value > 0x7FFFFFFF) return fallback;
  }
  return static_cast<int>(*text == '-' ? -value : value);
}

uint32_t UnsignedFieldNumber(const char* text, uint32_t fallback) {
  // No sign is accepted, so "+5" gives the fallback; "4294967296" exceeds the bound at its last
  // digit and also gives the fallback.
  if (!text || *text < '0' || *text > '9') return fallback;
  uint64_t value = 0;
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<unsigned>(*p - '0');
    if (value > 0xFFFFFFFFu) return fallback;
  }
  return static_cast<uint32_t>(value);
}

std::vector<YmsgPair> ReadYmsgPairs(ChatConnection& connection, ChatPacket& packet) {
  std::vector<YmsgPair> pairs;
  YmsgPair pair;
  // Each returned position is fed back in. The pair is pushed only when the call returned a
  // position, because NextYmsgPair sets `pair` only on success.
  for (char* p = packet.payload; (p = NextYmsgPair(connection, packet, p, pair)) != nullptr;) pairs.push_back(pair);
  return pairs;
}

bool ExpectStatus(ChatConnection& connection, const ChatPacket& packet, int32_t status) {
  if (packet.status == status) return true;
  ReportPacket(connection, packet, kSpecialCaseLabel);
  return false;
}

bool ReadRequiredKeys(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category,
                      std::initializer_list<YmsgKey::Value> keys, const char** values) {
  // Every slot starts null so that a key which never arrives is caught by the check below.
  for (size_t i = 0; i < keys.size(); ++i) values[i] = nullptr;
  for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
    size_t i = 0;
    for (YmsgKey::Value key : keys) {
      // A later pair overwrites an earlier one, so each key keeps its last value. A key listed
      // twice in `keys` fills both slots.
      if (pair.number == key) values[i] = pair.value;
      ++i;
    }
  }
  size_t i = 0;
  for (YmsgKey::Value key : keys) {
    if (!values[i++]) {
      // The temporary std::string lives until the end of the full expression, so its c_str() stays
      // valid throughout the call.
      DropForMissingField(connection, packet, category, std::string(YmsgKeyText(key)).c_str());
      return false;
    }
  }
  return true;
}

std::vector<YmsgMessage> ReadYmsgMessages(ChatConnection& connection, ChatPacket& packet) {
  std::vector<YmsgMessage> messages;
  YmsgMessage message{};
  for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
    // The three keys may come in any order, and a repeat overwrites until all three are set. For
    // keys 4, 5, 14, 4, 5 one message is pushed and the trailing incomplete one is discarded.
    if (pair.number == YmsgKey::PmFromUserName) message.sender = pair.value;
    if (pair.number == YmsgKey::PmToUserName) message.recipient = pair.value;
    if (pair.number == YmsgKey::PmText) message.text = pair.value;
    if (message.sender && message.recipient && message.text) {
      messages.push_back(message);
      message = {};
    }
  }
  return messages;
}
