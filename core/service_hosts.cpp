#include "core/service_hosts.h"

#include "core/settings.h"

ServiceHost ParseServiceHost(std::string_view text, int defaultPort) {
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return {std::string(text), defaultPort};
  ServiceHost host{std::string(text.substr(0, colon)), defaultPort};
  std::string_view digits = text.substr(colon + 1);
  if (digits.empty()) return host;
  long port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9' || port > 65535) return {host.name, 0};
    port = port * 10 + (c - '0');
  }
  host.port = port >= 1 && port <= 65535 ? static_cast<int>(port) : 0;
  return host;
}

std::string HostHeaderValue(const ServiceHost& host) {
  // A name with a colon of its own keeps its port, or reading the value
  // back would take the name's last part for the port.
  if (host.port == 80 && host.name.find(':') == std::string::npos) return host.name;
  return host.name + ":" + std::to_string(host.port);
}

ServiceHost ConfiguredServiceHost(const char* key, const char* builtIn) {
  std::string text = ReadIniString("Options", key, "", 257);
  return ParseServiceHost(text.empty() ? builtIn : text);
}
