// YMSG key/value pairs over any payload: every pair found lies inside the
// payload, both texts end there with a NUL, and the walk always ends.
#include <cstdlib>
#include <cstring>

#include "protocol/field_walk.h"
#include "tests/fuzz/chat_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartChatFuzzStateOnce();
  if (size > kMaxPayloadLength) return 0;
  App().debugFlags = size & 1 ? 0x20 : 0;  // the missing-field reports too
  FuzzConnection fuzz(Protocol::Ymsg, false, {});
  ChatConnection& connection = fuzz.connection;
  ChatPacket packet;
  std::memset(&packet, 0, sizeof packet);
  std::memcpy(packet.payload, data, size);
  packet.length = static_cast<uint32_t>(size);
  packet.type = 168;
  const char* begin = packet.payload;
  const char* end = packet.end();
  YmsgPair pair;
  size_t pairs = 0;
  for (char* p = packet.payload; (p = NextYmsgPair(connection, packet, p, pair)) != nullptr;) {
    if (p > end || pair.key < begin || pair.value <= pair.key || pair.value > p) std::abort();
    if (std::strlen(pair.key) >= static_cast<size_t>(pair.value - pair.key)) std::abort();
    if (std::strlen(pair.value) >= static_cast<size_t>(p - pair.value)) std::abort();
    if (++pairs > size / 4) std::abort();  // each pair takes at least its two separators
  }
  return 0;
}
