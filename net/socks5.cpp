/*
 * Runs the SOCKS 5 exchange over a channel that ConnectThroughProxy opens to the proxy.
 * ChooseMethod offers a single method, and when the proxy picks user name and password,
 * Authenticate sends them. The connect request follows, and SkipBoundAddress drains the rest of
 * the reply so the stream is left at the client's first byte. Each failure shown is reported in
 * the window and ends the attempt with false.
 */
#include "net/socks5.h"

#include <cstring>
#include <string>

#include "core/shared_settings.h"
#include "core/text_format.h"
#include "net/addresses.h"
#include "net/connect.h"
#include "net/proxy_handshake.h"
#include "net/proxy_reply.h"
#include "net/report.h"

namespace {

constexpr const char kName[] = "SOCKS5";
constexpr const char kProxyAction[] = "proxy SOCKS5";
constexpr const char kMethodAction[] = "read SOCKS5 authentication method";
constexpr const char kAuthAction[] = "read SOCKS5 authentication reply";
constexpr const char kReplyAction[] = "read SOCKS5 proxy reply";
constexpr const char kErrorPrefix[] = "*** SOCKS5 error ";

enum Method : uint8_t { kNoAuthentication = 0, kGssapi = 1, kUserPassword = 2 };
enum AddressType : uint8_t { kIPv4 = 1, kDomainName = 3, kIPv6 = 4 };

// All sending goes through here, so each send failure is reported the same way: as the proxy
// action failing while sending data, with fromReader set.
bool Send(ProxyChannel& channel, platform::Window window, const std::string& bytes) {
  if (channel.SendAll(bytes.data(), bytes.size())) return true;
  ReportFailure(window, true, kProxyAction, "sending data");
  return false;
}

void RefuseHostName(platform::Window window, size_t length) {
  ReportProxyError(window, FormatString("*** SOCKS5 error: the host name is %u bytes long; a SOCKS 5 proxy takes at "
                                        "most 255.",
                                        static_cast<unsigned>(length)));
}

bool Authenticate(ProxyChannel& channel, platform::Window window, const std::string& user,
                  const std::string& password, int timeoutSeconds) {
  // Each length travels in one byte, so 255 is the most either can have; this is checked before
  // anything is sent.
  if (user.size() > 255 || password.size() > 255) {
    ReportProxyError(window, "*** SOCKS5 error: the user name or the password is longer than 255 characters.");
    return false;
  }
  std::string request;
  // Sub-negotiation version 1 comes first, then the user and password, each prefixed by its
  // length. A 4-byte user and a 6-byte password make 1 + 1 + 4 + 1 + 6 = 13 bytes.
  request += '\x01';
  request += static_cast<char>(user.size());
  request += user;
  request += static_cast<char>(password.size());
  request += password;
  if (!Send(channel, window, request)) return false;
  uint8_t reply[2];
  if (!ReadProxyReplyFrom(channel, 1, window, reply, sizeof reply, kAuthAction, ReplyDeadline(timeoutSeconds))) {
    ProxyDebug(FormatString("%s authentication error2", kName));
    return false;
  }
  // Only status 0 accepts the credentials.
  if (reply[1] != 0) {
    ProxyDebug(FormatString("%s name/password rejected", kName));
    ReportProxyError(window, FormatString("%s name/password incorrect.", kErrorPrefix));
    return false;
  }
  ProxyDebug(FormatString("%s name/password accepted", kName));
  return true;
}

bool ChooseMethod(ProxyChannel& channel, platform::Window window, const ProxySettings& proxy) {
  // Password authentication is offered only when it is enabled and both values are non-empty;
  // otherwise the request asks for no authentication.
  bool offerPassword = proxy.sockAuth != 0 && !proxy.sockUser.empty() && !proxy.sockPass.empty();
  ProxyDebug(FormatString(offerPassword ? "%s requesting authentication method"
                                        : "%s requesting no authentication method",
                          kName));
  // Version 5, one method, then that method. The proxy may still answer with another code, which
  // is handled below.
  std::string request = {'\x05', '\x01', static_cast<char>(offerPassword ? kUserPassword : kNoAuthentication)};
  if (!Send(channel, window, request)) return false;
  uint8_t reply[2];
  if (!ReadProxyReplyFrom(channel, 5, window, reply, sizeof reply, kMethodAction,
                          ReplyDeadline(proxy.timeoutSeconds))) {
    ProxyDebug(FormatString("%s authentication error1", kName));
    return false;
  }
  switch (reply[1]) {
    case kNoAuthentication:
      ProxyDebug(FormatString("%s server does not require authentication", kName));
      return true;
    case kGssapi:
      ReportProxyError(window, FormatString("%s GSSAPI authentication not implemented.", kErrorPrefix));
      return false;
    case kUserPassword:
      ProxyDebug(FormatString("%s server offers authentication method", kName));
      return Authenticate(channel, window, proxy.sockUser.str(), proxy.sockPass.str(), proxy.timeoutSeconds);
    default:
      ReportProxyError(window, FormatString("%s no compatable authentication method.", kErrorPrefix));
      return false;
  }
}

// Reads the rest of the connect reply after its 4-byte head, before the reply's
// deadline: the bound address by its type and the port. Nothing is kept; the
// bytes must only leave the stream so that the client's protocol starts at the
// right byte.
bool SkipBoundAddress(ProxyChannel& channel, platform::Window window, uint8_t type, const ReplyDeadline& deadline) {
  // Sized for the largest case: a length byte, a 255-byte name and the 2-byte port.
  uint8_t rest[1 + 255 + 2];
  size_t need;
  size_t got = 0;
  switch (type) {
    case kIPv4:
      need = 4 + 2;
      break;
    case kIPv6:
      need = 16 + 2;
      break;
    case kDomainName: {
      // A name comes with a one-byte length, which must be read before the remaining size is
      // known.
      ReplyRead result = ReadReplyBytes(channel, rest, 1, deadline, &got);
      if (result != ReplyRead::Done) {
        ReportReplyProblem(result, window, kReplyAction, deadline);
        return false;
      }
      // The name plus 2 port bytes: a length byte of 10 means 12 more bytes. These are read over
      // the length byte, since nothing is kept.
      need = rest[0] + 2u;
      break;
    }
    default:
      ReportProxyError(window, FormatString("*** SOCKS5 error: the proxy answered with the unknown address type %d.",
                                            type));
      return false;
  }
  // IPv4 needs 6 bytes and IPv6 18. The same deadline as the reply head bounds this read.
  ReplyRead result = ReadReplyBytes(channel, rest, need, deadline, &got);
  if (result != ReplyRead::Done) {
    ReportReplyProblem(result, window, kReplyAction, deadline);
    return false;
  }
  return true;
}

}  // namespace

const char* Socks5ReplyText(int code) {
  static const char* const kTexts[] = {
      nullptr,
      "general SOCKS server failure",
      "connection not allowed by ruleset",
      "Network unreachable",
      "Host unreachable",
      "Connection refused",
      "TTL expired",
      "Command not supported",
      "Address type not supported",
  };
  // Socks5Handshake never passes status 0 here, so the empty slot 0 is never returned; only codes
  // 1..8 have texts.
  if (code >= 1 && code <= 8) return kTexts[code];
  return "unassigned failure code";
}

bool Socks5Handshake(ProxyChannel& channel, platform::Window window, const char* host, uint16_t port,
                     const ProxyTarget& target, const ProxySettings& proxy) {
  size_t hostLength = std::strlen(host);
  // Repeats Socks5Connect's check, so the handshake called on its own also sends nothing for an
  // overlong name.
  if (target.remote && hostLength > kSocks5MaxHostName) {
    RefuseHostName(window, hostLength);
    return false;
  }
  if (!ChooseMethod(channel, window, proxy)) return false;
  // Version 5, command 1, reserved 0. A 12-byte host name makes 3 + 1 + 1 + 12 + 2 = 19 bytes; an
  // IPv4 target makes 3 + 1 + 4 + 2 = 10.
  std::string request = {'\x05', '\x01', '\x00'};
  if (target.remote) {
    request += static_cast<char>(kDomainName);
    request += static_cast<char>(hostLength);
    request += host;
  } else {
    request += static_cast<char>(kIPv4);
    for (int i = 0; i < 4; ++i) request += static_cast<char>(AddressOctet(target.address, i));
  }
  request += static_cast<char>(port >> 8);
  request += static_cast<char>(port & 0xFF);
  if (!Send(channel, window, request)) return false;
  // One deadline covers the whole connect reply and is shared by the head read and the
  // bound-address read.
  ReplyDeadline deadline(proxy.timeoutSeconds);
  uint8_t head[4];
  if (!ReadProxyReplyFrom(channel, 5, window, head, sizeof head, kReplyAction, deadline)) return false;
  if (head[1] != 0) {
    ReportProxyError(window, FormatString("*** SOCKS5 error %d %s.", head[1], Socks5ReplyText(head[1])));
    return false;
  }
  // The bound address and port must be consumed even though they are unused, or the client's
  // protocol would read them as its own data.
  return SkipBoundAddress(channel, window, head[3], deadline);
}

platform::Socket Socks5Connect(platform::Window window, const char* host, int port, const char* action,
                               bool remember) {
  return Socks5Connect(ProxySnapshot(), window, host, port, action, remember);
}

platform::Socket Socks5Connect(const ProxySettings& proxy, platform::Window window, const char* host, int port,
                               const char* action, bool remember) {
  if (!CheckPort(window, action, host, port)) return platform::kNoSocket;
  ProxyTarget target;
  if (!ResolveProxyTarget(window, host, action, kName, proxy.nameEnab, target)) return platform::kNoSocket;
  // Refused before ConnectThroughProxy, so no connection to the proxy is made for a name that
  // cannot be sent.
  if (target.remote && std::strlen(host) > kSocks5MaxHostName) {
    RefuseHostName(window, std::strlen(host));
    return platform::kNoSocket;
  }
  return ConnectThroughProxy(window, proxy.sockHost.c_str(), proxy.sockPort, kProxyAction, remember, Socks5Handshake, host, port, target,
                             proxy);
}
