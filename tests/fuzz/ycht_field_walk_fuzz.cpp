// The numbered YCHT fields over any payload: each field is a NUL-terminated
// text inside the payload, fields follow each other in order, and the walk
// ends after at most one field per separator plus one.
#include <cstdlib>
#include <cstring>

#include "protocol/field_walk.h"
#include "tests/fuzz/chat_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxPayloadLength) return 0;
  ChatPacket packet;
  std::memset(&packet, 0, sizeof packet);
  std::memcpy(packet.payload, data, size);
  packet.length = static_cast<uint32_t>(size);
  const char* end = packet.end();
  YchtFieldWalk walk(packet);
  const char* previous = nullptr;
  size_t fields = 0;
  while (const char* field = walk.Next()) {
    if (field < packet.payload || field > end || (previous && field <= previous)) std::abort();
    if (field + std::strlen(field) > end) std::abort();
    previous = field;
    if (++fields > size / 2 + 1) std::abort();
  }
  if (fields == 0) std::abort();  // field 1 always exists
  // NextField on the untouched bytes never points past the end.
  std::memcpy(packet.payload, data, size);
  for (char* p = packet.payload; (p = NextField(p, packet.end())) != nullptr;)
    if (p > packet.end()) std::abort();
  return 0;
}
