// The SOCKS 4/4a exchange against any reply a proxy may send. The first byte
// chooses the piece size, the end of the replies and the resolution; the rest
// is the proxy's reply stream.
#include <cstdlib>

#include "net/socks4.h"
#include "tests/fuzz/proxy_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartProgramStateOnce();
  if (size < 1) return 0;
  uint8_t setup = data[0];
  FuzzedProxy proxy = ProxyFromSetup(setup, data + 1, size - 1);
  ProxyTarget target = TargetFromSetup(setup);
  bool granted = Socks4Handshake(proxy, nullptr, "fuzz.example", 7000, target, App().proxy);
  // The reply is 8 bytes: never more is taken, and a grant needs all of them.
  if (proxy.Consumed() > 8 || (granted && proxy.Consumed() != 8)) std::abort();
  return 0;
}
