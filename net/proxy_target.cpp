/*
 * Decides by the ProxNameEnab policy whether the proxy gets an address resolved here or the host
 * name, and logs each step under PROXY.
 */
#include "net/proxy_target.h"

#include <cstring>

#include "core/debug_log.h"
#include "core/text_format.h"
#include "net/addresses.h"
#include "net/resolve.h"

void ProxyDebug(const std::string& text) { DebugLine(kDebugProxy, "PROXY", text); }

bool ResolveProxyTarget(platform::Window window, const char* host, const char* action, const char* name,
                        int nameEnab, ProxyTarget& target) {
  // The target is reset first, so a reused target never keeps a stale address or remote flag.
  target = ProxyTarget{};
  const int policy = nameEnab;
  if (policy == 1) {
    ProxyDebug(FormatString("%s will remote resolve %s", name, host));
    target.remote = true;
    return true;
  }
  uint32_t address = 0;
  // Only policy 0 passes true, which matches the rule that only that policy's failures are
  // reported.
  if (ResolveHost(window, address, host, action, policy == 0)) {
    ProxyDebug(FormatString("%s local resolve of %s to %s OK", name, host, DottedAddress(address).c_str()));
    target.address = address;
    return true;
  }
  ProxyDebug(FormatString("%s failed local resolve of %s", name, host));
  // After a failed local lookup, any policy other than 0 (2, or an unknown value) falls through to
  // remote resolution.
  if (policy == 0) {
    // The SOCKS 5 line has always been written without the blank.
    const char* format = std::strcmp(name, "SOCKS5") == 0 ? "%swont remote resolve %s" : "%s wont remote resolve %s";
    ProxyDebug(FormatString(format, name, host));
    return false;
  }
  ProxyDebug(FormatString("%s will remote resolve %s", name, host));
  target.remote = true;
  return true;
}
