// A room line from another user through the whole incoming pipeline: the
// first byte chooses the kind, rich text and the origin, the second the Style
// word's low bits; the rest is split at the first 0x01 byte into the sender
// and the text, and at a second 0x01 into a separate identification text.
// The shown text stays within the line limit and the alert line carries no
// escape.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "session/room_text.h"
#include "tests/support/quiet_room_text_ports.h"

namespace {

class FuzzPorts : public QuietRoomTextPorts {
 public:
  explicit FuzzPorts(Origin origin) : origin_(origin) {}
  Origin OriginOf(std::string_view) override { return origin_; }
  bool SpamDrops(std::string_view, std::string_view text, LineKind) override {
    if (text.size() > kIncomingTextLimit) std::abort();
    return false;
  }
  void NoteActivity(std::string_view, const ClientIdentity& identity, Origin) override {
    if (identity.value == kClientUnknown && (!identity.serverAddress.empty() || identity.sentTicks)) std::abort();
  }
  void Show(const ShownRoomLine& line) override {
    if (line.text.size() > kIncomingTextLimit) std::abort();
  }
  void Alert(const ShownRoomLine& line) override {
    std::string plain = AlertLine(line.sender, "", line.text);
    if (StripEscapes(plain.data(), false) != 0) std::abort();
  }

 private:
  Origin origin_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4 * kIncomingTextLimit) return 0;
  const LineKind kind = static_cast<LineKind>(data[0] % 3);
  const bool richText = (data[0] & 0x4) != 0;
  const Origin origin = static_cast<Origin>((data[0] >> 3) % 3);
  RoomTextSettings settings;
  settings.style = data[1] | (data[0] & 0x60) << 3;
  settings.richText = richText;
  settings.stripMulti = (data[0] & 0x80) != 0;
  settings.depth = data[1] % 9;

  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t split = rest.find('\x01');
  std::string_view sender = split == std::string_view::npos ? std::string_view() : rest.substr(0, split);
  std::string_view text = split == std::string_view::npos ? rest : rest.substr(split + 1);
  std::optional<std::string_view> identification;
  if (size_t second = text.find('\x01'); second != std::string_view::npos) {
    identification = text.substr(second + 1);
    text = text.substr(0, second);
  }
  FuzzPorts ports(origin);
  HandleRoomText({sender, text, kind, identification}, settings, ports);
  return 0;
}
