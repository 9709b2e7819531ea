#pragma once
// What the proxy settings mean for a connection: the route, the texts of the
// proxy dialog and the pieces an HTTP client adds to its requests.
#include <string>

#include "core/proxy_settings.h"

// The route OpenConnection takes.
enum class ProxyRoute { Direct, Socks, HttpTunnel, HttpClassic };

// SOCKS when SOCKS is on with a host and a port; else the HTTP tunnel when the
// HTTP proxy is on in tunnel mode with a host and a port; else, for an HTTP
// connection (`isHttp`) in classic mode with a proxy configured, the proxy
// itself; else direct.
ProxyRoute ChooseProxyRoute(const ProxySettings& proxy, bool isHttp);

// The pieces an HTTP client adds to its request, from the settings in force
// or from the snapshot its connection attempt took (ProxySnapshot). Both go
// only to the HTTP proxy itself: they are empty unless an HTTP connection
// takes the classic route (so not when SOCKS carries it).
//
// 1 when the HTTP proxy host is non-empty and its port is not 0.
int ProxyConfigured();
// The authorisation header line, else "".
std::string ProxyAuthHeader();
std::string ProxyAuthHeader(const ProxySettings& proxy);
// "http://<host>:<port>" to put before the path of a request line, with a
// non-empty host and a non-zero port; else "".
std::string HttpProxyPrefix(const char* host, unsigned port);
std::string HttpProxyPrefix(const ProxySettings& proxy, const char* host, unsigned port);

// The mode the proxy dialog shows: "HTTP proxy classic", "HTTP proxy tunnel",
// "SOCKS 4a", "SOCKS 4", "SOCKS 5" or "Direct Connect".
const char* ProxyModeLabel(const ProxySettings& proxy);

// Which controls of the proxy dialog are enabled: the SOCKS controls while
// the HTTP proxy is off; the SOCKS password only with SOCKS on, version 5 and
// authentication checked.
struct ProxyDialogControls {
  bool socks = false;
  bool socksPassword = false;
};
ProxyDialogControls ProxyDialogEnables(const ProxySettings& proxy);

// The most characters each user name and password field takes (the storage
// of each setting; the SOCKS 5 sub-negotiation carries one-byte lengths).
inline constexpr size_t kSocksUserMax = 255;
inline constexpr size_t kSocksPassMax = 254;
inline constexpr size_t kHttpUserMax = 64;
inline constexpr size_t kHttpPassMax = 63;
