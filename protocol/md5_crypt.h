#pragma once
// The MD5-based password crypt: "$1$" + salt + "$" + 22 characters.
#include <string>
#include <string_view>

// At most the first 8 bytes of the salt are used.
std::string Md5Crypt(std::string_view password, std::string_view salt);
