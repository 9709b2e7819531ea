/*
 * Checks the port typed into the server window and builds its caption and address texts from the
 * dotted local address and the port.
 */
#include "services/http_window_rules.h"

#include "services/http_pages.h"
#include "services/http_settings.h"

namespace http {

std::optional<uint32_t> PortField(std::string_view text) {
  // Empty text or more than six characters is refused before conversion, so the value cannot
  // overflow; "070000" converts to 70000 and then fails the range check.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (!IsValidPort(value)) return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::string WebAddressCaption(int hostNum) { return "&My Web Address " + std::to_string(hostNum); }

std::string SiteAddress(std::string_view dotted, uint32_t port) {
  std::string address = "http://" + std::string(dotted);
  if (port != 80) address += ":" + std::to_string(port);
  return address + "/";
}

std::string WebcamAddress(std::string_view dotted, uint32_t port) {
  return SiteAddress(dotted, port) + std::string(kWebcamPageName);
}

std::string BookmarkName(std::string_view login) { return std::string(login) + "'s Web page"; }

}  // namespace http
