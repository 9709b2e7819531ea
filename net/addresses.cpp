/*
 * Parses the classic dotted IPv4 forms and formats addresses held as four bytes in memory order,
 * first octet lowest. ParseDottedAddress splits the text on dots, parses each part with ParsePart
 * and packs the parts into a host-order value. MakeAddress then lays the octets out in memory
 * order, and AddressOctet and DottedAddress read them back the same way.
 */
#include "net/addresses.h"

#include <cstring>

#include "core/text_format.h"

namespace {

// One part: digits in the base its prefix selects. Nothing when it is empty,
// holds a digit outside its base or exceeds 32 bits.
std::optional<uint32_t> ParsePart(std::string_view part) {
  // The part must start with a digit, so "", "+1" and "x1" are rejected.
  if (part.empty() || part[0] < '0' || part[0] > '9') return std::nullopt;
  unsigned base = 10;
  size_t i = 0;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    base = 16;
    i = 2;
    // "0x" with no digit after it is rejected.
    if (part.size() == 2) return std::nullopt;
  } else if (part[0] == '0') {
    // A lone "0" is octal zero.
    base = 8;
  }
  uint64_t value = 0;
  for (; i < part.size(); ++i) {
    char c = part[i];
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      return std::nullopt;
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
    // Checked after every digit, so the 64-bit value never overflows: "4294967296" fails at its
    // last digit.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

std::optional<uint32_t> ParseDottedAddress(std::string_view text) {
  uint32_t parts[4];
  size_t count = 0;
  size_t start = 0;
  for (;;) {
    size_t dot = text.find('.', start);
    std::string_view piece = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // A fifth piece is rejected before it is parsed. An empty piece, as in "1..2" or a trailing
    // ".", fails in ParsePart.
    if (count == 4) return std::nullopt;
    auto value = ParsePart(piece);
    if (!value) return std::nullopt;
    parts[count++] = *value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  static const uint32_t kLastLimit[5] = {0, 0xFFFFFFFFu, 0xFFFFFFu, 0xFFFFu, 0xFFu};
  // The last part fills the bits left after the earlier parts: "10.65535" has limit 0xFFFFFF,
  // giving 0x0A00FFFF, which is 10.0.255.255.
  if (parts[count - 1] > kLastLimit[count]) return std::nullopt;
  uint32_t host = parts[count - 1];
  for (size_t i = 0; i + 1 < count; ++i) {
    if (parts[i] > 255) return std::nullopt;
    // Part i becomes octet i counted from the top: in "1.2.3", the 1 goes to bits 24-31 and the 2
    // to bits 16-23.
    host |= parts[i] << (24 - 8 * i);
  }
  return MakeAddress(static_cast<uint8_t>(host >> 24), static_cast<uint8_t>(host >> 16),
                     static_cast<uint8_t>(host >> 8), static_cast<uint8_t>(host));
}

uint32_t ParseNumericAddress(std::string_view text) { return ParseDottedAddress(text).value_or(kNotNumeric); }

uint32_t MakeAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t bytes[4] = {a, b, c, d};
  uint32_t address;
  std::memcpy(&address, bytes, 4);
  return address;
}

uint8_t AddressOctet(uint32_t address, int index) {
  uint8_t bytes[4];
  std::memcpy(bytes, &address, 4);
  // The mask keeps any index inside the four bytes.
  return bytes[index & 3];
}

std::string DottedAddress(uint32_t address) {
  return FormatString("%d.%d.%d.%d", AddressOctet(address, 0), AddressOctet(address, 1), AddressOctet(address, 2),
                      AddressOctet(address, 3));
}
