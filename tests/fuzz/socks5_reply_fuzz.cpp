// The SOCKS 5 exchange (method choice, user/password sub-negotiation, connect
// reply with a bound address of any type) against any replies. The first byte
// chooses the piece size, the end of the replies, authentication and the
// resolution; the second the length of the host name; the rest is the proxy's
// reply stream.
#include <cstdlib>
#include <string>

#include "net/socks5.h"
#include "tests/fuzz/proxy_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartProgramStateOnce();
  if (size < 2) return 0;
  uint8_t setup = data[0];
  std::string host(static_cast<size_t>(data[1]) + (setup & 64 ? 200 : 0), 'h');  // up to 455 bytes
  App().proxy.sockAuth = setup & 32 ? 1 : 0;
  App().proxy.sockUser = std::string(setup & 128 ? 255 : 5, 'u');
  App().proxy.sockPass = std::string(setup & 128 ? 254 : 6, 'p');
  FuzzedProxy proxy = ProxyFromSetup(setup, data + 2, size - 2);
  ProxyTarget target = TargetFromSetup(setup);
  bool connected = Socks5Handshake(proxy, nullptr, host.c_str(), 7000, target, App().proxy);
  // The longest exchange: 2 + 2 + a reply of 4 + 1 + 255 + 2 bytes.
  if (proxy.Consumed() > 2 + 2 + 4 + 1 + 255 + 2) std::abort();
  if (connected && target.remote && host.size() > kSocks5MaxHostName) std::abort();
  return 0;
}
