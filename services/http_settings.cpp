#include "services/http_settings.h"

#include "core/base64.h"
#include "core/settings.h"

namespace http {
namespace {

constexpr const char* kSection = "Http";

bool ReadFlag(const IniFile& ini, const char* key) { return ini.ReadInt(kSection, key, 0) != 0; }

}  // namespace

HttpSettings ReadHttpSettings(const IniFile& ini) {
  HttpSettings s;
  s.access = ReadFlag(ini, "Access");
  int32_t port = ini.ReadInt(kSection, "Port", static_cast<int32_t>(kDefaultPort));
  s.port = IsValidPort(port) ? static_cast<uint32_t>(port) : kDefaultPort;
  s.root = ini.ReadString(kSection, "Root", "", 261);
  if (!s.root.empty() && s.root.back() != '\\' && s.root.back() != '/') s.root += '\\';
  s.webcam = ini.ReadString(kSection, "WebCam", "", 261);
  int32_t time = ini.ReadInt(kSection, "Time", 30);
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
  bool ok = true;
  auto flag = [&](const char* key, bool on) { ok = ini.WriteInt(kSection, key, on ? 1 : 0) && ok; };
  flag("Access", s.access);
  ok = ini.WriteInt(kSection, "Port", static_cast<int32_t>(s.port)) && ok;
  ok = ini.WriteString(kSection, "Root", s.root) && ok;
  ok = ini.WriteString(kSection, "WebCam", s.webcam) && ok;
  ok = ini.WriteInt(kSection, "Time", static_cast<int32_t>(s.refreshSeconds)) && ok;
  flag("List", s.list);
  flag("Ask", s.ask);
  flag("Beep", s.beep);
  flag("Public", s.isPublic);
  flag("Full", s.full);
  ok = ini.WriteString(kSection, "Name", s.name.substr(0, kCredentialPartLimit)) && ok;
  ok = ini.WriteString(kSection, "Pass", s.pass.substr(0, kCredentialPartLimit)) && ok;
  return ok;
}

std::string Credential(const HttpSettings& s) {
  if (s.name.empty() && s.pass.empty()) return {};
  return Base64(s.name + ":" + s.pass, kBase64Standard);
}

unsigned ServerBits(const HttpSettings& s) {
  return 0x1 | (s.webcam.empty() ? 0 : 0x2) | (s.list ? 0x4 : 0) | (Credential(s).empty() ? 0 : 0x8);
}

HttpPresence Presence(const HttpSettings& s) { return {s.access, s.isPublic, ServerBits(s), s.port}; }

bool IsValidPort(int64_t port) { return port >= 1 && port <= 65535; }

}  // namespace http
