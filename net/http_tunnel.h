#pragma once
// The HTTP tunnel: a connection through the HTTP proxy of [Proxy] by CONNECT.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/proxy_settings.h"
#include "net/proxy_channel.h"
#include "net/proxy_target.h"
#include "platform/post.h"
#include "platform/sockets.h"

// Resolves the target by the name policy ("HTTP"), connects to the HTTP proxy
// (action "proxy HTTP") and runs HttpTunnelHandshake. Returns the socket,
// ready for the client's own protocol, or -1 after reporting (the proxy socket
// is closed then).
platform::Socket HttpTunnelConnect(platform::Window window, const char* host, int port, const char* action,
                                   bool remember);
// The same with the proxy settings of one connection attempt.
platform::Socket HttpTunnelConnect(const ProxySettings& proxy, platform::Window window, const char* host, int port,
                                   const char* action, bool remember);

// The exchange on an open channel. Sends "CONNECT <host name or dotted
// address>:<port> HTTP/1.0", "Host: <host name>", the authorisation header line
// of `proxy` (may be empty) and a blank line. The whole reply header must come
// within its ProxTimeout; it succeeds when its first 13 bytes start with
// "HTTP/" (any case) and hold
// " 200 " at offsets 8..12; the header is then read byte by byte up to its
// blank line (the stream is left at the first byte after it). Failures write
// "*** HTTP proxy failed connect to <host>." (another status),
// "*** HTTP proxy connect error to <host>." (the header ends early or is
// longer than kMaxTunnelHeader) or the time-out line. A host name with blanks
// or control characters is refused before anything is sent.
bool HttpTunnelHandshake(ProxyChannel& channel, platform::Window window, const char* host, uint16_t port,
                         const ProxyTarget& target, const ProxySettings& proxy);

// The longest reply header accepted.
inline constexpr size_t kMaxTunnelHeader = 16384;

// True when `host` can stand in a request line and a header.
bool HostFitsRequest(std::string_view host);

// Counts the end of an HTTP header byte by byte: a line feed adds one, a
// carriage return changes nothing, any other byte starts again; two line feeds
// end the header (so both CR LF CR LF and LF LF end it).
class HeaderEndCounter {
 public:
  // Takes one byte; true when it ended the header.
  bool Take(uint8_t byte) {
    if (byte == '\n')
      ++lineFeeds_;
    else if (byte != '\r')
      lineFeeds_ = 0;
    return lineFeeds_ >= 2;
  }

 private:
  int lineFeeds_ = 0;
};
