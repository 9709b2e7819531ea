/*
 * Holds the web server's presence under a mutex and passes its port on to the local address code,
 * so the advertised address and HttpServerAddress use the same port.
 */
#include "net/http_presence.h"

#include <mutex>

#include "net/local_address.h"

namespace {
std::mutex g_lock;
HttpPresence g_presence;
}  // namespace

void SetHttpPresence(const HttpPresence& presence) {
  SetHttpServerPort(presence.port);
  std::lock_guard<std::mutex> hold(g_lock);
  g_presence = presence;
}

HttpPresence CurrentHttpPresence() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_presence;
}

std::string HttpServerAddress() {
  const HttpPresence presence = CurrentHttpPresence();
  if (!presence.access) return {};
  const std::string dotted = LocalAddress().text;
  // Port 80 is left out; port 8001 adds ":8001".
  return presence.port == 80 ? dotted : dotted + ":" + std::to_string(presence.port);
}
