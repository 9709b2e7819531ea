#pragma once
// The common tail of every proxied connection: connect to the proxy server,
// run the proxy's own handshake for the target, and hand over the socket.
#include <cstdint>

#include "core/proxy_settings.h"
#include "net/proxy_channel.h"
#include "net/proxy_target.h"
#include "platform/post.h"
#include "platform/sockets.h"

// The exchange of one kind of proxy (SOCKS 4, SOCKS 5, HTTP CONNECT) on an
// open channel; true when the proxy has connected to host:port.
using ProxyHandshake = bool (*)(ProxyChannel& channel, platform::Window window, const char* host, uint16_t port,
                                const ProxyTarget& target, const ProxySettings& proxy);

// Connects to the proxy server at proxyHost:proxyPort (`proxyAction` names it
// in the failure lines) and runs `handshake` for host:port. Returns the
// socket, ready for the client's own protocol, or -1 after reporting, with the
// proxy socket closed.
platform::Socket ConnectThroughProxy(platform::Window window, const char* proxyHost, int proxyPort,
                                     const char* proxyAction, bool remember, ProxyHandshake handshake,
                                     const char* host, int port, const ProxyTarget& target,
                                     const ProxySettings& proxy);
