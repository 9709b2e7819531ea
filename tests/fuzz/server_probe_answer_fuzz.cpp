// The server probe's answer: whatever a server sends back to the probe, for
// any port and protocol setting, is judged without reading past either text,
// and by the rule alone: for YMSG ports (below 8001) a reply of exactly 20
// bytes whose first 15 bytes are each at least the probe's, for YCHT ports any
// reply at all. The first two bytes choose the port, the third the YMSG
// version and the YCHT protocol value; the rest is the reply as one receive
// takes it (at most 2048 bytes).
#include <cstdlib>
#include <string>

#include "core/app_record.h"
#include "core/heap.h"
#include "net/server_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = HeapStartup() && CreateAppRecord();
  (void)started;
  if (size < 3) return 0;
  int port = data[0] << 8 | data[1];
  App().ymsgVersion10 = data[2] & 1;
  App().options.ProtoByte = data[2] >> 1;
  std::string reply(reinterpret_cast<const char*>(data + 3), size - 3 > 2048 ? 2048 : size - 3);

  std::string probe = ServerProbeBytes(port);
  if (probe.size() != 20) std::abort();
  bool expected;
  if (port >= 8001) {
    expected = !reply.empty();
    if (probe.compare(0, 4, "YCHT") != 0 || probe.compare(16, 4, "help") != 0) std::abort();
  } else {
    expected = reply.size() == 20;
    for (size_t i = 0; expected && i < 15; ++i)
      expected = static_cast<uint8_t>(probe[i]) <= static_cast<uint8_t>(reply[i]);
    if (probe.compare(0, 4, "YMSG") != 0 || probe.compare(16, 4, "CRVL") != 0) std::abort();
  }
  if (ProbeAnswered(port, probe, reply) != expected) std::abort();
  return 0;
}
