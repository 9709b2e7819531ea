#pragma once
// The content type of a served file, from its extension.
#include <string_view>

namespace http {

inline constexpr std::string_view kDefaultMimeType = "application/octet-stream";

// The type whose row lists the extension of `name` (from its last dot, 2 to 6
// characters, compared without regard to case); the first row that lists it
// wins. No dot, a shorter or longer extension, and a miss give
// kDefaultMimeType.
std::string_view MimeType(std::string_view name);

}  // namespace http
