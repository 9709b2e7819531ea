#pragma once
// IPv4 addresses as text and in network byte order (the first octet in the
// lowest-addressed byte, as the socket calls take them).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ParseNumericAddress's answer for text that is not a numeric address.
inline constexpr uint32_t kNotNumeric = 0xFFFFFFFF;

// The classic dotted forms: one to four parts separated by "."; each part
// begins with a digit and is decimal, octal (leading "0") or hexadecimal
// (leading "0x" or "0X", at least one digit after it). With one part the value
// is the whole address; with two the last part is at most 0xFFFFFF, with three
// at most 65535, with four at most 255, and every part before the last at most
// 255. Anything else, a trailing character included, is not numeric.
// Returns the address in network order, or kNotNumeric (which is also the
// answer for 255.255.255.255; ParseDottedAddress tells the two apart).
uint32_t ParseNumericAddress(std::string_view text);
std::optional<uint32_t> ParseDottedAddress(std::string_view text);

// "a.b.c.d" of a network-order address.
std::string DottedAddress(uint32_t address);
// The network-order address a.b.c.d.
uint32_t MakeAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
// The first..fourth octet of a network-order address (index 0..3).
uint8_t AddressOctet(uint32_t address, int index);

// The two bytes of a 16-bit port swapped (host order <-> network order on the
// little-endian machines the program runs on).
constexpr uint16_t SwapPortBytes(uint16_t port) { return static_cast<uint16_t>(port << 8 | port >> 8); }
