// The HTTP tunnel's reply reading (status line and header) against any reply.
// The first byte chooses the piece size, the end of the replies and the
// resolution; the rest is the proxy's reply stream.
#include <cstdlib>

#include "net/http_tunnel.h"
#include "tests/fuzz/proxy_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartProgramStateOnce();
  if (size < 1) return 0;
  uint8_t setup = data[0];
  FuzzedProxy proxy = ProxyFromSetup(setup, data + 1, size - 1);
  ProxyTarget target = TargetFromSetup(setup);
  bool open = HttpTunnelHandshake(proxy, nullptr, "fuzz.example", 7000, target, App().proxy);
  // A refusal may take what is waiting for the log (up to 2046 bytes in all);
  // an open tunnel takes the header and not one byte more.
  if (proxy.Consumed() > kMaxTunnelHeader + 2046) std::abort();
  if (open) {
    size_t n = proxy.Consumed();
    const uint8_t* reply = data + 1;
    if (n < 2 || reply[n - 1] != '\n') std::abort();
  }
  return 0;
}
