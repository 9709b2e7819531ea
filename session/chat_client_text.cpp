// The chat client's room text: each line runs through the markup pipeline
// (room_text.h), whose ports are answered here by the client, its lists and
// its surroundings, and is written as one whole display line.
#include <optional>

#include "core/sound_events.h"
#include "net/addresses.h"
#include "session/chat_client.h"
#include "session/room_text.h"

class RoomTextRelay : public RoomTextPorts {
 public:
  RoomTextRelay(ChatClient& client, const EventOrigin& origin, bool raw)
      : client_(client), origin_(origin), raw_(raw) {}

  bool RawMode() override { return raw_; }
  bool KindShown(LineKind kind) override { return client_.surroundings_.KindShown(kind); }
  bool Ignored(std::string_view sender) override {
    return client_.surroundings_.HidesUser(sender) ||
           (client_.model_.users.UserMarks(sender, 0) & kMarkStrikeout) != 0;
  }
  // The meter counts the packet, as for every filtered event.
  void CountDropped(size_t) override { client_.filteredBytes_ += origin_.payloadLength; }
  Origin OriginOf(std::string_view sender) override {
    if (ChatClient::IsOwnName(sender)) return Origin::Self;
    if (client_.model_.buddies.IsBuddy(sender) || (client_.model_.users.UserMarks(sender, 0) & kMarkHighlight))
      return Origin::Friend;
    return Origin::Other;
  }
  bool SpamDrops(std::string_view sender, std::string_view text, LineKind kind) override {
    return client_.surroundings_.SpamDrops(sender, text, kind);
  }
  bool WordsDrop(std::string_view sender, std::string_view plainText) override {
    return client_.surroundings_.WordsDrop(sender, plainText);
  }
  void CountOwnLine() override {}
  void NoteActivity(std::string_view sender, const ClientIdentity& identity, Origin) override {
    std::optional<uint32_t> bits;
    if (identity.value != kClientActivity) bits = identity.value;
    const uint32_t address = ParseDottedAddress(identity.serverAddress).value_or(0);
    client_.model_.users.NoteActivity(sender, bits, address, identity.serverPort);
  }
  void Show(const ShownRoomLine& line) override {
    client_.WriteUserLine(origin_.category, line.sender, line.text, line.textStyle);
  }
  void Alert(const ShownRoomLine& line) override { RaiseSoundEvent(line.soundEvent); }

 private:
  ChatClient& client_;
  const EventOrigin& origin_;
  bool raw_;
};

namespace {
LineKind KindOf(const PacketCategory& category) {
  if (category.index == kCategoryEmote) return LineKind::Emote;
  if (category.index == kCategoryThought) return LineKind::Think;
  return LineKind::Speak;
}
}  // namespace

void ChatClient::RoomText(const EventOrigin& origin, const RoomTextEvent& event) {
  const bool raw = rawMode_.load();
  const PacketCategory& category = origin.category;
  if (!raw && !category.alwaysShown && !surroundings_.StyleShown(category.showFlag)) return;
  if (!event.user.empty() && !IsListableName(event.user) && event.user.size() <= kMaxSenderName) {
    filteredBytes_ += origin.payloadLength;  // a name no list or line can carry
    return;
  }
  IncomingRoomLine line;
  line.sender = event.user;
  line.text = event.text;
  line.kind = KindOf(category);
  if (!event.extra.empty()) line.identification = event.extra;
  line.ownLine = event.ownLine;
  RoomTextRelay relay(*this, origin, raw);
  HandleRoomText(line, surroundings_.TextSettings(), relay);
}
