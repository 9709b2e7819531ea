/*
 * Splits payloads in place at the two-byte separator, overwriting each separator with NULs so that
 * fields become C strings inside the packet.
 */
#include "protocol/field_walk.h"

#include "protocol/packet_reports.h"
#include "protocol/wire_names.h"

namespace {
constexpr char kSep0 = '\xC0';
constexpr char kSep1 = '\x80';
}  // namespace

char* NextField(char* position, char* end) {
  // The scan stops at a NUL or when p + 1 reaches end, so p[1] stays inside the payload. For "ab",
  // a separator and then "cd", the result points at 'c'.
  if (!position) return nullptr;
  for (char* p = position; p + 1 < end && *p; ++p)
    if (p[0] == kSep0 && p[1] == kSep1) return p + 2;
  return nullptr;
}

YchtFieldWalk::YchtFieldWalk(ChatPacket& packet) : position_(packet.payload), end_(packet.end()) {}

const char* YchtFieldWalk::Next() {
  char* field = position_;
  if (!field) return nullptr;
  position_ = NextField(field, end_);
  if (position_) position_[-2] = position_[-1] = 0;
  return field;
}

char* NextYmsgPair(ChatConnection& connection, ChatPacket& packet, char* position, YmsgPair& pair) {
  pair = {};
  char* end = packet.end();
  // Six bytes is the least a pair needs: one key byte, a separator, one value byte and a
  // separator.
  if (!position || position < packet.payload || end - position < 6 || *position == 0) return nullptr;
  char* value = NextField(position, end);
  if (!value) {
    ReportMissingField(connection, packet, nullptr, "Item");
    return nullptr;
  }
  char* next = NextField(value, end);
  if (!next) {
    ReportMissingField(connection, packet, nullptr, "Data");
    return nullptr;
  }
  value[-2] = value[-1] = 0;
  next[-2] = next[-1] = 0;
  pair.key = position;
  pair.value = value;
  pair.number = YmsgKeyNumber(position);
  return next;
}
