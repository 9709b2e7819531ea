#include "session/chat_client.h"

#include <string>

#include "core/display.h"
#include "core/service_hosts.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/sound_events.h"
#include "core/text_format.h"
#include "protocol/login_window.h"
#include "protocol/packet_log.h"
#include "session/chat_sounds.h"
#include "session/name_column.h"

namespace {

// True when `text` is a decimal number other than zero.
bool IsNonZeroNumber(std::string_view text) {
  if (text.empty()) return false;
  bool nonZero = false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    nonZero |= c != '0';
  }
  return nonZero;
}
}  // namespace

ChatClient::ChatClient(platform::Window window, ClientSurroundings& surroundings, ChatRoomModel& model)
    : ChatClient(window, surroundings, model, nullptr) {}

ChatClient::ChatClient(platform::Window window, ClientSurroundings& surroundings)
    : ChatClient(window, surroundings, std::make_unique<ChatRoomModel>()) {}

ChatClient::ChatClient(platform::Window window, ClientSurroundings& surroundings, std::unique_ptr<ChatRoomModel> own)
    : ChatClient(window, surroundings, *own, std::move(own)) {}

ChatClient::ChatClient(platform::Window window, ClientSurroundings& surroundings, ChatRoomModel& model,
                       std::unique_ptr<ChatRoomModel>&& own)
    : window_(window), surroundings_(surroundings), ownModel_(std::move(own)), model_(model) {
  model_.users.SetNotices(this);
  model_.buddies.SetNotices(this);
}

ChatClient::~ChatClient() {
  model_.users.SetNotices(nullptr);
  model_.buddies.SetNotices(nullptr);
}

void ChatClient::SessionMoment(SessionEvent moment) {
  if (moment == SessionEvent::ReceiveStarting) model_.room.SessionStarting();
  if (moment == SessionEvent::ReceiveEnded) model_.room.SetAuthorised(false);
  if (moment == SessionEvent::Ended) {
    model_.room.SessionEnded();
    model_.users.Clear();
  }
  moments_.Publish(moment);
}

bool ChatClient::CategoryShown(const PacketCategory& category) {
  return rawMode_.load() || category.alwaysShown || surroundings_.StyleShown(category.showFlag);
}

bool ChatClient::Gate(const PacketCategory& category, std::string_view user, size_t payloadLength) {
  if (rawMode_.load()) return true;
  if (!category.alwaysShown && !surroundings_.StyleShown(category.showFlag)) return false;
  if (user.empty()) return true;
  if (surroundings_.HidesUser(user)) {
    filteredBytes_ += payloadLength;
    return false;
  }
  return true;
}

void ChatClient::WriteUserLine(const PacketCategory& category, std::string_view user, std::string_view text,
                               std::optional<LineStyle> textStyle) {
  model_.recent.Add(user);
  ChatLine line;
  line.Add(LineStyle::Name, FormatNameColumn(surroundings_.NameColumn(), user, category.separator));
  if (*category.prefix) line.Add(category.style, category.prefix);
  line.Add(textStyle.value_or(category.style), text).End();
  ChatPrintLine(window_, line);
  surroundings_.Transcript(user, category.prefix, text);
}

bool ChatClient::ShowUserLine(const EventOrigin& origin, std::string_view user, std::string_view text) {
  if (!Gate(origin.category, user, origin.payloadLength)) return false;
  WriteUserLine(origin.category, user, text);
  return true;
}

void ChatClient::WriteLine(LineStyle style, std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  ChatPrint(window_, style, line);
}

void ChatClient::PrivateMessage(const EventOrigin& origin, const PrivateMessageEvent& event) {
  ShowUserLine(origin, event.sender, event.text);
}

void ChatClient::Invitation(const EventOrigin& origin, const InvitationEvent& event) {
  std::string line;
  if (!event.message.empty()) line.append("says \"").append(event.message).append("\" and ");
  line.append("<invites> you to ").append(event.room);
  if (IsNonZeroNumber(event.extra)) line.append("::").append(event.extra);
  if (ShowUserLine(origin, event.inviter, line)) RaiseSoundEvent(kSoundInvitation);
}

void ChatClient::UserNotice(const EventOrigin& origin, const UserNoticeEvent& event) {
  ShowUserLine(origin, event.user, event.text);
}

void ChatClient::ServiceNotice(const EventOrigin& origin, const ServiceNoticeEvent& event) {
  using Kind = ServiceNoticeEvent::Kind;
  switch (event.kind) {
    case Kind::GamesLeft:
      if (Gate(origin.category, event.user, origin.payloadLength)) WriteLine(origin.category.style, event.text);
      break;
    case Kind::BuddyList:
      WriteLine(origin.category.style, event.text);
      break;
    case Kind::RoomRefresh:
      WriteLine(LineStyle::Unknown, event.text);
      break;
    default:
      WriteLine(LineStyle::Error, event.text);
  }
}

void ChatClient::ServerText(const EventOrigin& origin, const ServerTextEvent& event) {
  using Kind = ServerTextEvent::Kind;
  const PacketCategory& category = origin.category;
  const std::string payload(event.payload);
  switch (event.kind) {
    case Kind::Advert:
      if (!CategoryShown(category)) return;
      RaiseSoundEvent(kSoundAdvert);
      WriteLine(category.style, category.prefix + payload);
      return;
    case Kind::BuddyMessage:
      if (CategoryShown(category)) WriteLine(category.style, payload);
      return;
    case Kind::Announcement:
      if (!CategoryShown(category)) return;
      WriteLine(LineStyle::Text, "!!!got a do_ychtyahoo event");
      WriteLine(category.style, FormatString("%s(%d bytes) 0x%02x ", category.prefix, static_cast<int>(payload.size()),
                                             event.type) +
                                    RenderBytes(payload));
      return;
    case Kind::Error:
      RaiseSoundEvent(kSoundError);
      WriteLine(category.style, payload + "(line too long?)");
      return;
    case Kind::Help:
      RaiseSoundEvent(kSoundUnknownPacket);
      WriteLine(category.style, payload);
      return;
    case Kind::NotUser:
      WriteLine(category.style, payload);
      return;
    case Kind::Logout:
      RaiseSoundEvent(kSoundLogout);
      WriteLine(category.style, RenderBytes(payload));
      return;
  }
}

void ChatClient::SideText(const EventOrigin& origin, const SideTextEvent& event) {
  if (event.kind == SideTextEvent::Kind::Dice) {
    // Dice pass the room text's gate and show with the dice category's tag.
    if (Gate(Category(kCategoryText), event.user, origin.payloadLength))
      WriteUserLine(origin.category, event.user, event.text);
    return;
  }
  // The back channel never shows its sender.
  if (!rumorDisplay_.load() || !Gate(origin.category, event.user, origin.payloadLength)) return;
  ChatLine line;
  line.Add(LineStyle::Name, FormatNameColumn(surroundings_.NameColumn(), "???", origin.category.separator))
      .Add(LineStyle::Gossip, event.text)
      .End();
  ChatPrintLine(window_, line);
}

void ChatClient::LoggedIn(const EventOrigin&) {
  RaiseSoundEvent(kSoundLoginOk);
  WriteIniString("Options", "Name", ChatName().c_str());
  platform::PostToWindow(window_, kChatLoginCompleteMessage, 0, 0);
  moments_.Publish(SessionEvent::LoggedIn);
}

void ChatClient::MailNotice(const EventOrigin& origin, int count) {
  if (count <= 0 || !CategoryShown(origin.category)) return;
  RaiseSoundEvent(kSoundMail);
  const std::string line = FormatString("You have \x1B[1m%d\x1B[x1m new item%s in your %s e-mailbox at %s", count,
                                        count > 1 ? "s" : "", service::kMailServiceName, service::kMailAddress);
  WriteLine(origin.category.style, line);
  surroundings_.Transcript({}, {}, line);
}

void ChatClient::UnhandledPacket(const EventOrigin& origin, const UnhandledPacketEvent& event) {
  const PacketCategory& category = origin.category;
  if (!CategoryShown(category)) return;
  RaiseSoundEvent(kSoundUnknownPacket);
  std::string line = FormatString("%s(type=%x)(%u bytes) ", category.prefix, event.type,
                                  static_cast<unsigned>(origin.payloadLength));
  line.append(event.payload);
  WriteLine(category.style, line);
}
