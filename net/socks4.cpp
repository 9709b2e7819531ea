/*
 * Builds a SOCKS 4 or 4a connect request on a channel that ConnectThroughProxy has opened to the
 * proxy, reads the 8-byte reply and turns a refusal into a "*** " line. Socks4Connect checks the
 * port and resolves the target first, so a failure at either step never contacts the proxy.
 */
#include "net/socks4.h"

#include <string>

#include "core/shared_settings.h"
#include "core/text_format.h"
#include "net/addresses.h"
#include "net/connect.h"
#include "net/proxy_handshake.h"
#include "net/proxy_reply.h"
#include "net/report.h"

namespace {
constexpr const char kProxyAction[] = "proxy SOCKS";
constexpr const char kReplyAction[] = "read SOCKS proxy reply";
constexpr int kGranted = 90;
}  // namespace

const char* Socks4ReplyText(int code) {
  switch (code) {
    case 91:
      return "connection rejected or failed";
    case 92:
      return "identd required";
    case 93:
      return "identd mismatch";
    default:
      return "unassigned failure code";
  }
}

bool Socks4Handshake(ProxyChannel& channel, platform::Window window, const char* host, uint16_t port,
                     const ProxyTarget& target, const ProxySettings& proxy) {
  std::string request;
  request += '\x04';
  request += '\x01';
  // The port goes high byte first: 6667 gives 0x1A and then 0x0B.
  request += static_cast<char>(port >> 8);
  request += static_cast<char>(port & 0xFF);
  uint32_t address = target.remote ? MakeAddress(0, 0, 0, 255) : target.address;
  for (int i = 0; i < 4; ++i) request += static_cast<char>(AddressOctet(address, i));
  request += proxy.sockUser.empty() ? std::string("anonymous") : proxy.sockUser.str();
  request += '\0';
  if (target.remote) {
    request += host;
    request += '\0';
  }
  if (!channel.SendAll(request.data(), request.size())) {
    ReportFailure(window, true, kProxyAction, "sending data");
    return false;
  }
  uint8_t reply[8];
  // The 0 is the byte the reply must start with, just as the SOCKS 5 code passes 5.
  if (!ReadProxyReplyFrom(channel, 0, window, reply, sizeof reply, kReplyAction, ReplyDeadline(proxy.timeoutSeconds)))
    return false;
  // Only code 90 grants the connection; any other code, including unlisted ones, becomes a "***
  // SOCKS error" line.
  if (reply[1] == kGranted) return true;
  ReportProxyError(window, FormatString("*** SOCKS error %d %s.", reply[1], Socks4ReplyText(reply[1])));
  return false;
}

platform::Socket Socks4Connect(platform::Window window, const char* host, int port, const char* action,
                               bool remember) {
  // Uses the current proxy settings from ProxySnapshot for this one attempt.
  return Socks4Connect(ProxySnapshot(), window, host, port, action, remember);
}

platform::Socket Socks4Connect(const ProxySettings& proxy, platform::Window window, const char* host, int port,
                               const char* action, bool remember) {
  // The label passed to ResolveProxyTarget depends on whether name resolution by the proxy is
  // enabled; the request layout then follows target.remote.
  const char* name = proxy.nameEnab != 0 ? "SOCKS4a" : "SOCKS4";
  if (!CheckPort(window, action, host, port)) return platform::kNoSocket;
  ProxyTarget target;
  if (!ResolveProxyTarget(window, host, action, name, proxy.nameEnab, target)) return platform::kNoSocket;
  return ConnectThroughProxy(window, proxy.sockHost.c_str(), proxy.sockPort, kProxyAction, remember, Socks4Handshake, host, port, target,
                             proxy);
}
