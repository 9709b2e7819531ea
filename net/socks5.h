#pragma once
// SOCKS 5 (RFC 1928) with optional user name and password (RFC 1929): a
// connection through the SOCKS server of [Proxy].
#include <cstddef>
#include <cstdint>

#include "core/proxy_settings.h"
#include "net/proxy_channel.h"
#include "net/proxy_target.h"
#include "platform/post.h"
#include "platform/sockets.h"

// The longest host name the connect request can carry (a one-byte length).
inline constexpr size_t kSocks5MaxHostName = 255;

// Resolves the target by the name policy ("SOCKS5"), connects to the SOCKS
// server (action "proxy SOCKS5") and runs Socks5Handshake. A host name the
// proxy must resolve that is longer than 255 bytes is refused with a "*** "
// line before anything is sent. Returns the socket, ready for the client's own
// protocol, or -1 after reporting (the proxy socket is closed then).
platform::Socket Socks5Connect(platform::Window window, const char* host, int port, const char* action,
                               bool remember);
// The same with the proxy settings of one connection attempt.
platform::Socket Socks5Connect(const ProxySettings& proxy, platform::Window window, const char* host, int port,
                               const char* action, bool remember);

// The exchange on an open channel, with the settings of `proxy`; each reply is
// bounded by its ProxTimeout:
// 1. method request 5, 1, m: m = 2 (user name/password) when ProxSockAuth is
//    set and both ProxSockUser and ProxSockPass are non-empty, else 0;
// 2. method reply (2 bytes, version 5): 0 goes on, 2 goes on with step 3,
//    1 fails with "... GSSAPI authentication not implemented.", anything else
//    with "... no compatable authentication method.";
// 3. 1, user length, user, password length, password; the 2-byte reply must
//    start with 1, a non-zero status fails with "... name/password incorrect.";
// 4. connect request 5, 1, 0, then 3, length, host name (remote resolution)
//    or 1 and the four address bytes, then the port (network order);
// 5. connect reply: 5, status, 0, address type, then the bound address by its
//    type (IPv4 4 bytes, a name of the given length, IPv6 16 bytes) and port.
//    A status other than 0 writes "*** SOCKS5 error <code> <text>.".
// True when the proxy has connected.
bool Socks5Handshake(ProxyChannel& channel, platform::Window window, const char* host, uint16_t port,
                     const ProxyTarget& target, const ProxySettings& proxy);

// The text of a SOCKS 5 reply status 1..8, else "unassigned failure code".
const char* Socks5ReplyText(int code);
