/*
 * Turns a snapshot of the proxy settings into decisions. It gives the route, the prefix and auth
 * header HTTP requests need, and the dialog's mode label and enabled controls. The static asserts
 * tie each credential field's capacity to one more than its published maximum.
 */
#include "net/proxy_config.h"

#include "core/shared_settings.h"
#include "core/text_format.h"

static_assert(decltype(ProxySettings::sockUser)::capacity() - 1 == kSocksUserMax);
static_assert(decltype(ProxySettings::sockPass)::capacity() - 1 == kSocksPassMax);
static_assert(decltype(ProxySettings::httpUser)::capacity() - 1 == kHttpUserMax);
static_assert(decltype(ProxySettings::httpPass)::capacity() - 1 == kHttpPassMax);

ProxyRoute ChooseProxyRoute(const ProxySettings& proxy, bool isHttp) {
  // SOCKS is chosen before the HTTP proxy when both are on. SOCKS on with port 0 or an empty host
  // falls through to the HTTP checks.
  if (proxy.SocksOn() && !proxy.sockHost.empty() && proxy.sockPort != 0) return ProxyRoute::Socks;
  bool httpProxySet = !proxy.httpHost.empty() && proxy.httpPort != 0;
  if (proxy.HttpOn() && !proxy.HttpClassic() && httpProxySet) return ProxyRoute::HttpTunnel;
  // Classic mode is taken only for HTTP connections; a non-HTTP client with classic mode set and
  // no tunnel goes direct.
  if (proxy.HttpClassic() && isHttp && httpProxySet) return ProxyRoute::HttpClassic;
  return ProxyRoute::Direct;
}

int ProxyConfigured() {
  ProxySettings proxy = ProxySnapshot();
  return !proxy.httpHost.empty() && proxy.httpPort != 0 ? 1 : 0;
}

std::string ProxyAuthHeader() { return ProxyAuthHeader(ProxySnapshot()); }

std::string ProxyAuthHeader(const ProxySettings& proxy) {
  return ChooseProxyRoute(proxy, true) == ProxyRoute::HttpClassic ? proxy.authHeader : std::string();
}

std::string HttpProxyPrefix(const char* host, unsigned port) { return HttpProxyPrefix(ProxySnapshot(), host, port); }

std::string HttpProxyPrefix(const ProxySettings& proxy, const char* host, unsigned port) {
  // Passing true asks which route an HTTP connection would take. The prefix is therefore empty
  // whenever SOCKS or the tunnel would carry it.
  if (ChooseProxyRoute(proxy, true) != ProxyRoute::HttpClassic || !host || !*host || port == 0) return {};
  return FormatString("http://%s:%u", host, port);
}

const char* ProxyModeLabel(const ProxySettings& proxy) {
  if (proxy.HttpOn()) return proxy.HttpClassic() ? "HTTP proxy classic" : "HTTP proxy tunnel";
  if (proxy.SocksOn()) {
    if (proxy.SocksVersion5()) return "SOCKS 5";
    // A non-zero nameEnab (policies 1 and 2, which allow remote resolution) labels SOCKS 4 as
    // SOCKS 4a.
    return proxy.nameEnab != 0 ? "SOCKS 4a" : "SOCKS 4";
  }
  return "Direct Connect";
}

ProxyDialogControls ProxyDialogEnables(const ProxySettings& proxy) {
  ProxyDialogControls controls;
  controls.socks = !proxy.HttpOn();
  // The password control needs the SOCKS controls enabled as well, so it is off whenever the HTTP
  // proxy is on.
  controls.socksPassword = controls.socks && proxy.SocksOn() && proxy.SocksVersion5() && proxy.sockAuth != 0;
  return controls;
}
