#pragma once
// Wire bytes for protocol tests: a readable notation for expected packets and
// the packets a server sends.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Bytes from a readable notation: hexadecimal digit pairs (spaces between
// groups are ignored) and text in single quotes, e.g. "'YCHT' 0000017D".
std::string Bytes(std::string_view notation);
// Bytes as upper-case hex pairs separated by spaces (for failure messages).
std::string Hex(std::string_view bytes);

// Incoming packets as a server sends them.
std::string ServerYcht(uint32_t type, uint16_t status, std::string_view payload);
std::string ServerYmsg(uint16_t service, int32_t status, std::string_view payload,
                       std::string_view session = std::string_view("\0\0\0\0", 4));
// A YMSG payload from key/value pairs.
std::string YmsgFields(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs);
