/*
 * Loads and saves section [Proxy] key by key in the main settings file, and derives the HTTP
 * proxy's authorisation header from the fields. Load and Save both end by rebuilding the header,
 * so it always matches the fields they leave.
 */
#include "core/proxy_settings.h"

#include <algorithm>

#include "core/base64.h"
#include "core/settings.h"

namespace {
constexpr const char kSection[] = "Proxy";
}

void RebuildProxyAuthHeader(ProxySettings& p) {
  // Cleared first, so turning the proxy off or emptying the user or password removes a stale
  // header. With user "a" and password "b" the header is "Proxy-Authorization: Basic YTpi"
  // followed by CR LF.
  p.authHeader.clear();
  if (p.HttpOn() && !p.httpUser.empty() && !p.httpPass.empty())
    p.authHeader = "Proxy-Authorization: Basic " + Base64(p.httpUser.str() + ":" + p.httpPass.str(), kBase64Standard) +
                   "\r\n";
}

void LoadProxySettings(ProxySettings& p) {
  IniFile ini = MainIni();
  p.httpEnab = ini.ReadInt(kSection, "ProxHttpEnab", p.httpEnab);
  p.httpHost = ini.ReadString(kSection, "ProxHttpHost", p.httpHost, p.httpHost.capacity());
  p.httpPort = ini.ReadInt(kSection, "ProxHttpPort", p.httpPort);
  p.httpUser = ini.ReadEscaped(kSection, "ProxHttpUser", p.httpUser, p.httpUser.capacity());
  // The passwords are read hidden with lengths 64 and 255, the sizes of their fields.
  p.httpPass = ini.ReadHiddenText(kSection, "ProxHttpPass", 64);
  p.sockEnab = ini.ReadInt(kSection, "ProxSockEnab", p.sockEnab);
  p.sockHost = ini.ReadString(kSection, "ProxSockHost", p.sockHost, p.sockHost.capacity());
  p.sockPort = ini.ReadInt(kSection, "ProxSockPort", p.sockPort);
  p.sockUser = ini.ReadEscaped(kSection, "ProxSockUser", p.sockUser, p.sockUser.capacity());
  p.sockPass = ini.ReadHiddenText(kSection, "ProxSockPass", 255);
  p.sockAuth = ini.ReadInt(kSection, "ProxSockAuth", p.sockAuth);
  p.nameEnab = ini.ReadInt(kSection, "ProxNameEnab", p.nameEnab);
  p.timeoutSeconds = ini.ReadInt(kSection, "ProxTimeout", p.timeoutSeconds);
  // Held between the floor and ceiling constants: a stored 5 becomes 15.
  p.timeoutSeconds = std::clamp(p.timeoutSeconds, kMinProxyTimeoutSeconds, kMaxProxyTimeoutSeconds);
  // The legacy SOCKS bit forces name lookup to be local first and then by the proxy; a negative
  // stored policy gets the same value.
  if (p.sockEnab & 2) p.nameEnab = 2;
  if (p.nameEnab < 0) p.nameEnab = 2;
  RebuildProxyAuthHeader(p);
}

bool SaveProxySettings(ProxySettings& p) {
  IniFile ini = MainIni();
  // The chain stops at the first failed write, and the keys after it keep their old values in the
  // file.
  bool ok = ini.WriteInt(kSection, "ProxHttpEnab", p.httpEnab) &&
            ini.WriteString(kSection, "ProxHttpHost", p.httpHost.c_str()) &&
            ini.WriteInt(kSection, "ProxHttpPort", p.httpPort) &&
            ini.WriteEscaped(kSection, "ProxHttpUser", p.httpUser) &&
            ini.WriteHiddenText(kSection, "ProxHttpPass", p.httpPass, 64) &&
            ini.WriteInt(kSection, "ProxSockEnab", p.sockEnab) &&
            ini.WriteString(kSection, "ProxSockHost", p.sockHost.c_str()) &&
            ini.WriteInt(kSection, "ProxSockPort", p.sockPort) &&
            ini.WriteEscaped(kSection, "ProxSockUser", p.sockUser) &&
            ini.WriteHiddenText(kSection, "ProxSockPass", p.sockPass, 255) &&
            ini.WriteInt(kSection, "ProxSockAuth", p.sockAuth) &&
            ini.WriteInt(kSection, "ProxNameEnab", p.nameEnab) &&
            ini.WriteInt(kSection, "ProxTimeout", p.timeoutSeconds);
  // Rebuilt even when a write failed, since the fields themselves may have changed.
  RebuildProxyAuthHeader(p);
  return ok;
}
