#pragma once
// What the server window shows and checks, apart from its controls.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace http {

inline constexpr std::string_view kBadPortTitle = "Bad Port";
inline constexpr std::string_view kBadPortText = "Port must be in the range\nfrom 1 to 65535\nport 80 is the default.";
inline constexpr std::string_view kPortHint = "port 80 is the default.";

// The port typed into the window: a number 1..65535, or nothing.
std::optional<uint32_t> PortField(std::string_view text);

// "&My Web Address <n>".
std::string WebAddressCaption(int hostNum);
// "http://<dotted>[:<port> unless 80]/" and the same with "MYWEBCAM.HTML".
std::string SiteAddress(std::string_view dotted, uint32_t port);
std::string WebcamAddress(std::string_view dotted, uint32_t port);
// The name of a bookmark of the webcam page: "<login>'s Web page".
std::string BookmarkName(std::string_view login);

}  // namespace http
