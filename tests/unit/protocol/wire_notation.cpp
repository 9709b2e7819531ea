/*
 * Turns the readable test notation into bytes and back, and builds server packets. Each builder
 * writes a four-letter tag, then big-endian header fields through PutBig, then the payload.
 */
#include "tests/unit/protocol/wire_notation.h"

std::string Bytes(std::string_view notation) {
  std::string out;
  for (size_t i = 0; i < notation.size();) {
    char c = notation[i];
    if (c == ' ') {
      ++i;
    } else if (c == '\'') {
      // Quoted text is copied without its quotes, and reading resumes after the closing quote.
      size_t close = notation.find('\'', i + 1);
      out.append(notation.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      // Any other character starts a pair read as one hex byte, e.g. "7D" gives 125.
      out += static_cast<char>(std::stoi(std::string(notation.substr(i, 2)), nullptr, 16));
      i += 2;
    }
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    // High nibble first, so byte 125 prints as "7D".
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

namespace {
// Writes the low `bytes` bytes of value, most significant first, e.g. 300 with 2 gives 01 2C.
void PutBig(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
}
}  // namespace

std::string ServerYcht(uint32_t type, uint16_t status, std::string_view payload) {
  std::string out = "YCHT";
  PutBig(out, 0x100, 4);
  PutBig(out, type, 4);
  PutBig(out, status, 2);
  // The payload length takes two bytes, so only its low 16 bits are kept.
  PutBig(out, static_cast<uint32_t>(payload.size()), 2);
  return out.append(payload);
}

std::string ServerYmsg(uint16_t service, int32_t status, std::string_view payload, std::string_view session) {
  std::string out = "YMSG";
  // Unlike YCHT, the length comes before the service here, and only the first four bytes of
  // session are written.
  PutBig(out, 0x09000000, 4);
  PutBig(out, static_cast<uint32_t>(payload.size()), 2);
  PutBig(out, service, 2);
  PutBig(out, static_cast<uint32_t>(status), 4);
  out.append(session.substr(0, 4));
  return out.append(payload);
}

std::string YmsgFields(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
  std::string out;
  // The separator follows every key and every value, the last value included.
  for (const auto& [key, value] : pairs) out.append(key).append("\xC0\x80").append(value).append("\xC0\x80");
  return out;
}
