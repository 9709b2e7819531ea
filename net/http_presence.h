#pragma once
// What the program tells others about its web server: whether it is on, the
// "~w" bits of the client tag and whether its address goes into the tag. The
// server's owner states it whenever the server's settings change; the client
// marker and the "%HTTP%" / "%WEBCAM%" macros read it. Any thread.
#include <cstdint>
#include <string>

struct HttpPresence {
  bool access = false;    // the server is on
  bool isPublic = false;  // its address goes into the client tag
  unsigned bits = 0;      // 1 on, 2 a webcam picture, 4 listing, 8 password
  uint32_t port = 8001;

  bool operator==(const HttpPresence&) const = default;
};

void SetHttpPresence(const HttpPresence& presence);
HttpPresence CurrentHttpPresence();

// The server's address as others are told it: the dotted local address and,
// unless the port is 80, ":" and the port; "" while the server is off.
std::string HttpServerAddress();
