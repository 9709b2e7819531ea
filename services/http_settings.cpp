/*
 * Reads and writes the [Http] section of the settings file and derives from the settings what
 * others are told about the server. ReadHttpSettings replaces bad stored values with defaults.
 * WriteHttpSettings writes every key in one WriteSection call, numbers in hexadecimal. Credential
 * feeds ServerBits, which feeds Presence, so a name or password shows as bit 8 in the tag.
 */
#include "services/http_settings.h"

#include <cstdio>

#include "core/base64.h"
#include "core/settings.h"

namespace http {
namespace {

constexpr const char* kSection = "Http";

// Any non-zero number counts as on; a missing key reads 0, off.
bool ReadFlag(const IniFile& ini, const char* key) { return ini.ReadInt(kSection, key, 0) != 0; }

}  // namespace

HttpSettings ReadHttpSettings(const IniFile& ini) {
  HttpSettings s;
  s.access = ReadFlag(ini, "Access");
  int32_t port = ini.ReadInt(kSection, "Port", static_cast<int32_t>(kDefaultPort));
  // A stored 0 or 70000 reads as 8001.
  s.port = IsValidPort(port) ? static_cast<uint32_t>(port) : kDefaultPort;
  s.root = ini.ReadString(kSection, "Root", "", 261);
  // "C:\Share" becomes "C:\Share\"; "C:\Share/" stays as it is.
  if (!s.root.empty() && s.root.back() != '\\' && s.root.back() != '/') s.root += '\\';
  s.webcam = ini.ReadString(kSection, "WebCam", "", 261);
  int32_t time = ini.ReadInt(kSection, "Time", 30);
  // A negative Time such as -5 reads as 0, no refresh.
  s.refreshSeconds = time < 0 ? 0 : static_cast<uint32_t>(time);
  s.list = ReadFlag(ini, "List");
  s.ask = ReadFlag(ini, "Ask");
  s.beep = ReadFlag(ini, "Beep");
  s.isPublic = ReadFlag(ini, "Public");
  s.full = ReadFlag(ini, "Full");
  s.name = ini.ReadString(kSection, "Name", "", kCredentialPartLimit + 1);
  s.pass = ini.ReadString(kSection, "Pass", "", kCredentialPartLimit + 1);
  return s;
}

bool WriteHttpSettings(const IniFile& ini, const HttpSettings& s) {
  // The section is written whole in one write: a failure leaves the previous
  // settings as they were, never half of each.
  auto number = [](uint32_t value) {
    char text[16];
    // Port 8001 is written as "0x1F41".
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return std::string(text);
  };
  auto flag = [&](bool on) { return number(on ? 1 : 0); };
  return ini.WriteSection(kSection, {{"Access", flag(s.access)},
                                     {"Port", number(s.port)},
                                     {"Root", s.root},
                                     {"WebCam", s.webcam},
                                     {"Time", number(s.refreshSeconds)},
                                     {"List", flag(s.list)},
                                     {"Ask", flag(s.ask)},
                                     {"Beep", flag(s.beep)},
                                     {"Public", flag(s.isPublic)},
                                     {"Full", flag(s.full)},
                                     {"Name", s.name.substr(0, kCredentialPartLimit)},
                                     {"Pass", s.pass.substr(0, kCredentialPartLimit)}});
}

std::string Credential(const HttpSettings& s) {
  // A password alone still gives a credential, the Base64 of ":pass".
  if (s.name.empty() && s.pass.empty()) return {};
  return Base64(s.name + ":" + s.pass, kBase64Standard);
}

unsigned ServerBits(const HttpSettings& s) {
  // Bit 1 is always set: a webcam picture and a password without listing give 0x1|0x2|0x8 = 11.
  return 0x1 | (s.webcam.empty() ? 0 : 0x2) | (s.list ? 0x4 : 0) | (Credential(s).empty() ? 0 : 0x8);
}

HttpPresence Presence(const HttpSettings& s) { return {s.access, s.isPublic, ServerBits(s), s.port}; }

// Takes int64_t so a large typed value is range-checked instead of wrapping first.
bool IsValidPort(int64_t port) { return port >= 1 && port <= 65535; }

}  // namespace http
