#pragma once
// Chat packets for tests, benchmarks and fuzz seeds: the one writer of whole
// YCHT and YMSG packets outside the program, written from the wire layout
// itself (not through the program's framing), and a readable notation for
// expected bytes.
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

// The field separator of incoming payloads and YMSG fields.
inline constexpr std::string_view kWireSeparator = "\xC0\x80";
// A YMSG payload from key/value pairs: key C0 80 value C0 80 each.
std::string YmsgFields(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs);
// A payload of fields joined by C0 80 (incoming YCHT).
std::string YchtFields(std::initializer_list<std::string_view> fields);

// Packets as a server sends them: YCHT with the version 00 00 01 00, the type,
// a 16-bit status word and a 16-bit length; YMSG version 9 with the length,
// service, status and session identifier.
std::string ServerYcht(uint32_t type, uint16_t status, std::string_view payload);
std::string ServerYmsg(uint16_t service, int32_t status, std::string_view payload,
                       std::string_view session = std::string_view("\0\0\0\0", 4));

// Packets as this program sends them: YCHT with the version 381 and a 32-bit
// length; YMSG version 9 or 10 with the four status bytes as given.
std::string ClientYcht(uint32_t type, std::string_view payload);
std::string ClientYmsg(bool version10, uint16_t service, std::string_view status, std::string_view session,
                       std::string_view payload);
