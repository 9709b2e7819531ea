#pragma once
// Splitting incoming payloads into fields in place. Both protocols separate
// incoming fields with the two bytes C0 80; the walk replaces each separator it
// passes with NUL bytes, so every field becomes a NUL-terminated text inside
// the packet record. No search reads past the payload's end or a NUL byte.
#include "protocol/chat_connection.h"
#include "protocol/chat_packet.h"

// The position behind the next separator at or after `position` and wholly
// before `end`, or nullptr when a NUL byte or the end comes first.
char* NextField(char* position, char* end);

// The numbered fields of a YCHT payload, taken one after the other. Field 1
// always exists (it may be empty); each separator found opens one more field.
class YchtFieldWalk {
 public:
  explicit YchtFieldWalk(ChatPacket& packet);
  // The next field as a NUL-terminated text, or nullptr when there is none.
  const char* Next();
  // True while another field follows.
  bool HasNext() const { return position_ != nullptr; }

 private:
  char* position_;
  char* end_;
};

// One YMSG key/value pair; both are NUL-terminated texts inside the packet.
struct YmsgPair {
  const char* key = nullptr;
  const char* value = nullptr;
  int number = -1;  // the key's number (YmsgKeyNumber), -1 when it has none
};

// Takes the pair at `position` of the packet's payload. Returns the position
// behind it, or nullptr when the pairs are exhausted: when `position` is null,
// less than 6 bytes before the payload's end, or at a NUL; when the key has no
// separator behind it (the missing field "Item" is reported) or the value has
// none (reported as "Data"). `pair` is cleared first and set only on success.
char* NextYmsgPair(ChatConnection& connection, ChatPacket& packet, char* position, YmsgPair& pair);
