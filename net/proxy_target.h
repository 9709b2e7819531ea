#pragma once
// Where a proxy should connect to: an address resolved here, or the host name
// for the proxy to resolve, by [Proxy] ProxNameEnab:
//   0  resolve here only (failures are reported like any lookup);
//   1  let the proxy resolve, a numeric host text too (it goes out as typed);
//   2  resolve here ("Finding Host" shows, a failure is silent) and, when that
//      fails, let the proxy resolve.
// Each decision is logged under "PROXY" with the handshake's name ("SOCKS4",
// "SOCKS4a", "SOCKS5", "HTTP").
#include <cstdint>
#include <string>

#include "platform/post.h"

struct ProxyTarget {
  bool remote = false;   // the proxy resolves the host name
  uint32_t address = 0;  // else the address, network order
};

// False when the host could not be resolved here and the policy forbids
// handing it to the proxy.
// `nameEnab` is the ProxNameEnab in force.
bool ResolveProxyTarget(platform::Window window, const char* host, const char* action, const char* name,
                        int nameEnab, ProxyTarget& target);

// Writes `text` into the debug view under "PROXY" (when bit 4 of [Debug] Flags is on).
void ProxyDebug(const std::string& text);
