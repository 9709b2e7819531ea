/*
 * Opens the connection to the proxy server and runs the given handshake over a SocketChannel on
 * it. It returns the socket on success, and on failure hands it to DropConnection.
 */
#include "net/proxy_handshake.h"

#include "net/connect.h"

platform::Socket ConnectThroughProxy(platform::Window window, const char* proxyHost, int proxyPort,
                                     const char* proxyAction, bool remember, ProxyHandshake handshake,
                                     const char* host, int port, const ProxyTarget& target,
                                     const ProxySettings& proxy) {
  platform::Socket socket = PlainConnect(window, proxyHost, proxyPort, proxyAction, remember);
  if (socket == platform::kNoSocket) return platform::kNoSocket;
  // The channel gets the same remember flag, so a disconnect also stops the handshake's waits.
  SocketChannel channel(socket, remember);
  if (handshake(channel, window, host, static_cast<uint16_t>(port), target, proxy)) return socket;
  return DropConnection(socket, remember);
}
