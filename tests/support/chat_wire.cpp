/*
 * Writes test packets by hand. Bytes and Hex convert between the quoted-hex notation and raw
 * bytes, the field helpers join payloads with kWireSeparator, and each writer puts a big-endian
 * header through PutBig in front of the payload.
 */
#include "tests/support/chat_wire.h"

std::string Bytes(std::string_view notation) {
  std::string out;
  // A space is skipped, a quote copies everything up to the next quote as it is, and anything else
  // is read as two hex digits: "'YCHT' 0000017D" gives the four letters, then 00 00 01 7D.
  for (size_t i = 0; i < notation.size();) {
    char c = notation[i];
    if (c == ' ') {
      ++i;
    } else if (c == '\'') {
      size_t close = notation.find('\'', i + 1);
      out.append(notation.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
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
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

namespace {
void PutBig(std::string& out, uint32_t value, int bytes) {
  // Appends the low `bytes` bytes of value, most significant first: 0x1234 with bytes 2 appends 12
  // 34.
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
}

std::string Ymsg(uint8_t version, uint16_t service, uint32_t status, std::string_view session,
                 std::string_view payload) {
  std::string out = "YMSG";
  // Shifting by 24 puts the version in the first of the four bytes, so version 9 is written 09 00
  // 00 00.
  PutBig(out, static_cast<uint32_t>(version) << 24, 4);
  PutBig(out, static_cast<uint32_t>(payload.size()), 2);
  PutBig(out, service, 2);
  PutBig(out, status, 4);
  out.append(session.substr(0, 4));
  return out.append(payload);
}
}  // namespace

std::string YmsgFields(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
  std::string out;
  // Every value, the last one too, is followed by the separator.
  for (const auto& [key, value] : pairs) out.append(key).append(kWireSeparator).append(value).append(kWireSeparator);
  return out;
}

std::string YchtFields(std::initializer_list<std::string_view> fields) {
  std::string out;
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out.append(kWireSeparator);
    out.append(field);
    first = false;
  }
  return out;
}

std::string ServerYcht(uint32_t type, uint16_t status, std::string_view payload) {
  std::string out = "YCHT";
  PutBig(out, 0x100, 4);
  PutBig(out, type, 4);
  PutBig(out, status, 2);
  PutBig(out, static_cast<uint32_t>(payload.size()), 2);
  return out.append(payload);
}

// A negative status keeps its bit pattern, so -1 is written FF FF FF FF.
std::string ServerYmsg(uint16_t service, int32_t status, std::string_view payload, std::string_view session) {
  return Ymsg(9, service, static_cast<uint32_t>(status), session, payload);
}

std::string ClientYcht(uint32_t type, std::string_view payload) {
  std::string out = "YCHT";
  PutBig(out, 381, 4);
  PutBig(out, type, 4);
  PutBig(out, static_cast<uint32_t>(payload.size()), 4);
  return out.append(payload);
}

std::string ClientYmsg(bool version10, uint16_t service, std::string_view status, std::string_view session,
                       std::string_view payload) {
  uint32_t statusValue = 0;
  // Packs up to four status bytes big-endian, so fewer bytes end up in the low bytes: "AB" is
  // written 00 00 41 42.
  for (size_t i = 0; i < 4 && i < status.size(); ++i) statusValue = statusValue << 8 | static_cast<uint8_t>(status[i]);
  return Ymsg(version10 ? 10 : 9, service, statusValue, session, payload);
}
