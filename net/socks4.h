#pragma once
// SOCKS 4 and 4a: a connection through the SOCKS server of [Proxy].
#include <cstdint>

#include "core/proxy_settings.h"
#include "net/proxy_channel.h"
#include "net/proxy_target.h"
#include "platform/post.h"
#include "platform/sockets.h"

// Resolves the target by the name policy ("SOCKS4a" when ProxNameEnab is not
// 0, else "SOCKS4"), connects to the SOCKS server (action "proxy SOCKS") and
// asks it to connect to host:port. Returns the socket, ready for the client's
// own protocol, or -1 after reporting (the proxy socket is closed then).
platform::Socket Socks4Connect(platform::Window window, const char* host, int port, const char* action,
                               bool remember);
// The same with the proxy settings of one connection attempt.
platform::Socket Socks4Connect(const ProxySettings& proxy, platform::Window window, const char* host, int port,
                               const char* action, bool remember);

// The exchange on an open channel. Request: 4, 1, the port (2 bytes, network
// order), the address (0.0.0.255 when the proxy resolves), the user
// identifier (ProxSockUser of `proxy`, or "anonymous" when empty) and a zero
// byte, then for remote resolution the host name and a zero byte. The 8-byte
// reply must start with 0; its second byte 90 grants the connection, anything
// else writes "*** SOCKS error <code> <text>." True when granted.
bool Socks4Handshake(ProxyChannel& channel, platform::Window window, const char* host, uint16_t port,
                     const ProxyTarget& target, const ProxySettings& proxy);

// The text of a SOCKS 4 reply code: 91 "connection rejected or failed",
// 92 "identd required", 93 "identd mismatch", other "unassigned failure code".
const char* Socks4ReplyText(int code);
