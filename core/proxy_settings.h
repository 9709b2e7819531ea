#pragma once
// The proxy settings of section [Proxy], kept in the application record, and
// the ready-made authorisation header for the HTTP proxy.
#include <cstdint>
#include <string>

#include "core/fixed_text.h"

// The bounds of ProxTimeout: below the floor a slow proxy is given up too soon;
// above the ceiling the wait in milliseconds would no longer fit its counter.
inline constexpr int32_t kMinProxyTimeoutSeconds = 15;
inline constexpr int32_t kMaxProxyTimeoutSeconds = 99999;

struct ProxySettings {
  int32_t httpEnab = 0;          // ProxHttpEnab: bit 0 HTTP proxy on, bit 1 classic mode
  FixedText<257> httpHost;       // ProxHttpHost
  int32_t httpPort = 8001;       // ProxHttpPort
  FixedText<65> httpUser;        // ProxHttpUser (escaped)
  FixedText<64> httpPass;        // ProxHttpPass (hidden, 64 bytes: at most 63 characters)
  int32_t sockEnab = 0;          // ProxSockEnab: bit 2 SOCKS on, bit 0 version 5, bit 1 legacy
  FixedText<257> sockHost;       // ProxSockHost
  int32_t sockPort = 1080;       // ProxSockPort
  FixedText<256> sockUser{"anonymous"};  // ProxSockUser (escaped)
  FixedText<255> sockPass;       // ProxSockPass (hidden, 255 bytes: at most 254 characters)
  int32_t sockAuth = 0;          // ProxSockAuth: SOCKS 5 offers user/password
  int32_t nameEnab = 2;          // ProxNameEnab: 0 local, 1 by the proxy, 2 local then proxy
  int32_t timeoutSeconds = 30;   // ProxTimeout, kMinProxyTimeoutSeconds to kMaxProxyTimeoutSeconds

  // "Proxy-Authorization: Basic ...\r\n" when the HTTP proxy is on and has a
  // user and a password; otherwise empty. Rebuilt by Load and Save.
  std::string authHeader;

  bool HttpOn() const { return httpEnab & 1; }
  bool HttpClassic() const { return (httpEnab & 3) == 3; }
  bool SocksOn() const { return sockEnab & 4; }
  bool SocksVersion5() const { return sockEnab & 1; }
};

// Reads every key of [Proxy] into `proxy` (current values as defaults), applies
// the floor of 15 seconds, the legacy flag and the negative name policy, and
// rebuilds the header.
void LoadProxySettings(ProxySettings& proxy);
// Writes every key and rebuilds the header.
bool SaveProxySettings(ProxySettings& proxy);
void RebuildProxyAuthHeader(ProxySettings& proxy);
