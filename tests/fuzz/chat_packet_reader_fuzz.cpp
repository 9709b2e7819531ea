// The chat reader and dispatcher over any byte stream: headers, garbage,
// oversized lengths and cut-off packets, then every handler on whatever
// payload arrives. The first byte chooses the protocol (bit 0), the YMSG
// version (bit 1) and the debug flags (the bits 2..7 switch on the packet log
// and the malformed-packet reports); the rest is the stream from the server.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/shared_settings.h"
#include "protocol/dispatch.h"
#include "protocol/dispatch_tables.h"
#include "protocol/packet_reader.h"
#include "tests/fuzz/chat_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartChatFuzzStateOnce();
  if (size < 1) return 0;
  const uint8_t setup = data[0];
  App().debugFlags = (setup >> 2) & 0x27;
  SetChatName("fuzzer");
  App().chatPassword = "secret";
  FuzzConnection fuzz(setup & 1 ? Protocol::Ycht : Protocol::Ymsg, (setup & 2) != 0,
                      std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  ChatConnection& connection = fuzz.connection;
  const DispatchTable& table = setup & 1 ? YchtDispatchTable() : YmsgDispatchTable();
  fuzz.session.sessionBegun = true;
  ChatPacket packet;
  int packets = 0;
  while (ReadPacket(connection, packet)) {
    if (packet.length > kMaxPayloadLength || packet.payload[packet.length] != 0) std::abort();
    DispatchPacket(connection, table, packet);
    // Every packet read takes at least a whole header of the stream.
    if (++packets > static_cast<int>(size / 16) + 1) std::abort();
  }
  return 0;
}
