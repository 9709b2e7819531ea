#pragma once
// The web server's settings, section [Http] of the settings file, and what
// follows from them.
#include <cstdint>
#include <string>

#include "net/http_presence.h"

class IniFile;

namespace http {

inline constexpr uint32_t kDefaultPort = 8001;
inline constexpr size_t kCredentialPartLimit = 64;  // characters of Name and of Pass

struct HttpSettings {
  bool access = false;       // Access: the server is on
  uint32_t port = kDefaultPort;
  std::string root;          // Root: the shared folder, "" or ending in a separator
  std::string webcam;        // WebCam: the picture the webcam software writes
  uint32_t refreshSeconds = 30;  // Time; 0 = no refresh
  bool list = false;         // List: "/" lists the shared folder
  bool ask = false;          // Ask: ask the user before serving each file
  bool beep = false;
  bool isPublic = false;     // Public: the address goes into the client tag
  bool full = false;         // Full: which form of the server window opens
  std::string name, pass;    // Basic authentication

  bool operator==(const HttpSettings&) const = default;
};

// Reads [Http]. A port outside 1..65535 reads as kDefaultPort; Name and Pass
// are cut to 64 characters; a non-empty Root gets a backslash when it ends in
// neither a backslash nor a slash (an empty one stays empty: nothing shared).
HttpSettings ReadHttpSettings(const IniFile& ini);
// Writes every key of [Http].
bool WriteHttpSettings(const IniFile& ini, const HttpSettings& settings);

// The Basic-authentication credential: Base64 of "name:pass" when either is
// non-empty, else empty (no password asked).
std::string Credential(const HttpSettings& settings);

// The "~w" bits of the client tag: 1 on, 2 a webcam picture, 4 listing, 8 password.
unsigned ServerBits(const HttpSettings& settings);

// What the program tells others about a server with these settings.
HttpPresence Presence(const HttpSettings& settings);

// The port typed into the settings window, when it is a port (1..65535).
bool IsValidPort(int64_t port);

}  // namespace http
