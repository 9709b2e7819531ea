/*
 * Builds the items of this program's client-identification block and works out a sender's client
 * from a line's identification text. ClientMarkerItems turns the outgoing state into the "~w" and
 * "~t" strings. IdentifyClient looks for the block start: when it is found, MarkerReader walks the
 * items in order and fills one ClientIdentity; when it is not, OtherClient tests for the escapes
 * other clients leave. A block that never reaches its "~>" makes the whole identity unknown.
 */
#include "session/client_marker.h"

#include "core/chars.h"
#include "core/numbers.h"
#include "core/text_format.h"
#include "net/addresses.h"

namespace {

constexpr size_t kTickLetters = 16;
// The longest dotted quad: four three-digit parts and three dots.
constexpr size_t kMaxAddressLength = 15;
constexpr uint16_t kDefaultServerPort = 80;

// Bytes go lowest first, each as two letters, high nibble first; a count of 0x1F gives "~tBP"
// followed by fourteen "A"s.
std::string TicksItem(uint64_t ticks) {
  std::string item = "~t";
  for (int byte = 0; byte < 8; ++byte) {
    unsigned value = (ticks >> (8 * byte)) & 0xFF;
    item.push_back(static_cast<char>('A' + (value >> 4)));
    item.push_back(static_cast<char>('A' + (value & 0xF)));
  }
  return item;
}

// Reads this program's items from `at` on. Returns false when the block does
// not reach its "~>".
class MarkerReader {
 public:
  MarkerReader(std::string_view text, ClientIdentity& identity) : text_(text), identity_(identity) {}

  bool Read(size_t at) {
    at_ = at;
    // Each item starts with "~". Any other byte, or the end of the text (At yields '\0'), before
    // "~>" makes the read fail, and so does an item letter other than w or t.
    while (At(0) == '~') {
      char item = At(1);
      if (item == '>') return true;
      at_ += 2;
      if (item == 'w' ? !ReadServer() : item == 't' ? !ReadTicks() : true) return false;
    }
    return false;
  }

 private:
  // A read past the end returns '\0', so the parsers stop without bounds checks of their own.
  char At(size_t offset) const { return at_ + offset < text_.size() ? text_[at_ + offset] : '\0'; }

  bool ReadServer() {
    auto digit = static_cast<unsigned char>(At(0));
    if (!IsHexDigit(digit)) return false;
    // The single hex digit holds the server bits and is ORed into the low bits of the client
    // value.
    identity_.value |= uint32_t(HexDigitValue(digit));
    ++at_;
    return At(0) != ',' || ReadAddress();
  }

  // ",a.b.c.d:port" or ",a.b.c.d" followed by "~" (port 80).
  bool ReadAddress() {
    size_t start = ++at_;
    while (IsDigit(static_cast<unsigned char>(At(0))) || At(0) == '.') ++at_;
    std::string_view dotted = text_.substr(start, at_ - start);
    auto address = ParseDottedAddress(dotted);
    if (dotted.empty() || dotted.size() > kMaxAddressLength || !address) return false;
    uint32_t port = kDefaultServerPort;
    if (At(0) == ':') {
      ++at_;
      port = 0;
      size_t digits = 0;
      // At most six digits are read, so the sum cannot overflow. A port of 0 or above 65535 is
      // refused, and Read goes on only if "~" follows the port.
      for (; IsDigit(static_cast<unsigned char>(At(0))) && digits < 6; ++at_, ++digits) port = port * 10 + (At(0) - '0');
      if (digits == 0 || port == 0 || port > 65535) return false;
    } else if (At(0) != '~') {
      return false;
    }
    identity_.serverAddress = DottedAddress(*address);
    identity_.serverPort = static_cast<uint16_t>(port);
    return true;
  }

  bool ReadTicks() {
    uint64_t ticks = 0;
    for (size_t i = 0; i < kTickLetters; i += 2) {
      char high = At(i), low = At(i + 1);
      if (high < 'A' || high > 'P' || low < 'A' || low > 'P') return false;
      // Pair i fills byte i/2, so its shift is 4*i bits: the letters "BP" at i=2 give 0x1F00.
      ticks |= uint64_t((high - 'A') << 4 | (low - 'A')) << (4 * i);
    }
    at_ += kTickLetters;
    identity_.sentTicks = ticks;
    return true;
  }

  std::string_view text_;
  ClientIdentity& identity_;
  size_t at_ = 0;
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The client of a text without this program's block.
uint32_t OtherClient(std::string_view text) {
  if (Contains(text, kOtherClientMarkerStart)) return kClientCheeta;
  if (Contains(text, "\x1B[\x99")) return kClientLoopyChat;
  if (Contains(text, "\x1B[f")) return kClientQtChat;
  if (Contains(text, "#camera,m")) return kClientYChat;
  // ESC "[#" counts only when a decimal digit follows it; the search resumes one byte further on,
  // so every occurrence is checked.
  for (size_t at = text.find("\x1B[#"); at != std::string_view::npos; at = text.find("\x1B[#", at + 1))
    if (at + 3 < text.size() && IsDigit(static_cast<unsigned char>(text[at + 3]))) return kClientYChat;
  for (std::string_view escape : {"\x1B[<", "\x1B[$m", "\x1B[!m", "\x1B[0m"})
    if (Contains(text, escape)) return kClientCheeta;
  return kClientUnknown;
}

}  // namespace

std::vector<std::string> ClientMarkerItems(const ClientMarkerState& state) {
  std::vector<std::string> items;
  if (state.addressPreset || state.serverAccess) {
    std::string item = FormatString("~w%X", (state.serverBits | kServerOn) & 0xF);
    if (state.addressPreset || (state.serverPublic && state.serverAccess)) item += "," + state.serverAddress;
    items.push_back(std::move(item));
  }
  if (state.calibrationTicks) items.push_back(TicksItem(*state.calibrationTicks));
  return items;
}

ClientIdentity IdentifyClient(std::optional<std::string_view> text) {
  ClientIdentity identity;
  if (!text) return identity;
  if (text->size() < 3) {
    identity.value = kClientUnknown;
    return identity;
  }
  size_t marker = text->find(kClientMarkerStart);
  if (marker == std::string_view::npos) {
    identity.value = OtherClient(*text);
    return identity;
  }
  identity.value = kClientCorvelle;
  // A failed read also drops any address or counter already read, not only the client value.
  if (!MarkerReader(*text, identity).Read(marker + kClientMarkerStart.size())) identity = {kClientUnknown, {}, 0, {}};
  return identity;
}
