// The chat client's room text: each line runs through the markup pipeline
// (room_text.h), whose ports are answered here by the client, its lists and
// its surroundings, and is written as one whole display line.
#include <optional>

#include "core/app_record.h"
#include "core/display_styles.h"
#include "net/addresses.h"
#include "protocol/line_kind.h"
#include "session/chat_client.h"
#include "session/room_text.h"

class RoomTextRelay : public RoomTextPorts {
 public:
  RoomTextRelay(ChatClient& client, const EventOrigin& origin, bool raw)
      : client_(client), origin_(origin), raw_(raw) {}

  bool RawMode() override { return raw_; }
  // The Appearance item of a kind is the show value of its style.
  bool KindShown(LineKind kind) override {
    return StyleShown(kind == LineKind::Think ? LineStyle::Thought
                      : kind == LineKind::Emote ? LineStyle::Emote
                                                : LineStyle::Chat);
  }
  bool Ignored(std::string_view sender) override { return client_.filters_.HidesUser(sender); }
  // The meter counts the packet, as for every filtered event.
  void CountDropped(size_t) override { client_.filteredBytes_ += origin_.payloadLength; }
  Origin OriginOf(std::string_view sender) override {
    if (ChatClient::IsOwnName(sender)) return Origin::Self;
    return client_.IsKnown(sender) ? Origin::Friend : Origin::Other;
  }
  bool SpamDrops(std::string_view sender, std::string_view text, LineKind kind) override {
    return client_.filters_.SpamDrops(sender, text, kind);
  }
  bool WordsDrop(std::string_view sender, std::string_view plainText) override {
    return client_.filters_.WordsDrop(sender, plainText);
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
    client_.model_.recent.Add(line.sender);
  }
  void Alert(const ShownRoomLine& line) override {
    client_.sounds_.Play(line.soundEvent);
    client_.roomLinesShown_.Publish(line);
  }

 private:
  ChatClient& client_;
  const EventOrigin& origin_;
  bool raw_;
};

// The settings of the markup pipeline: the Style word, rich text and the
// fade depth of the options, and StripMulti of the spam settings.
RoomTextSettings ChatClient::TextSettings() const {
  const Options& options = App().options;
  RoomTextSettings settings;
  settings.style = static_cast<uint32_t>(options.Style.load());
  settings.richText = options.RichText.load() != 0;
  settings.depth = options.Depth.load();
  settings.stripMulti = filters_.Settings().stripMulti;
  return settings;
}

void ChatClient::RoomText(const EventOrigin& origin, const RoomTextEvent& event) {
  const bool raw = modes_.raw.load();
  const PacketCategory& category = origin.category;
  if (!CategoryShown(category)) return;
  if (!event.user.empty() && !IsListableName(event.user) && event.user.size() <= kMaxSenderName) {
    filteredBytes_ += origin.payloadLength;  // a name no list or line can carry
    return;
  }
  IncomingRoomLine line;
  line.sender = event.user;
  line.text = event.text;
  line.kind = KindOfCategory(category.index);
  if (!event.extra.empty()) line.identification = event.extra;
  line.ownLine = event.ownLine;
  RoomTextRelay relay(*this, origin, raw);
  HandleRoomText(line, TextSettings(), relay);
}
