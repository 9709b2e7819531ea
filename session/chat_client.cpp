/*
 * Implements the protocol's chat events for the session. Each handler runs its event through the
 * category gate or the private-message tests, then writes the line with its sound and keeps the
 * room model's lists current. Hidden payloads are charged to filteredBytes_, and user lines go
 * through WriteUserLine, which also publishes them to shownLines_. The client is the user and
 * buddy lists' notice sink from construction to destruction, so their error lines land in its
 * display.
 */
#include "session/chat_client.h"

#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_styles.h"
#include "core/service_hosts.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/text_format.h"
#include "protocol/login_window.h"
#include "protocol/packet_log.h"
#include "session/chat_sounds.h"
#include "session/private_text.h"
#include "session/room_text.h"

namespace {

// The repeat test's service code of an invitation (room lines and private
// messages have theirs in chat_filters.h).
constexpr uint32_t kInvitationLineCode = 0x101;

// True when `text` is a decimal number other than zero.
bool IsNonZeroNumber(std::string_view text) {
  // Empty text is not a number; "007" is true, "000" and "7a" are false.
  if (text.empty()) return false;
  bool nonZero = false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    nonZero |= c != '0';
  }
  return nonZero;
}
}  // namespace

ChatClient::ChatClient(const ChatClientParts& parts)
    : window_(parts.window),
      model_(parts.model),
      filters_(parts.filters),
      modes_(parts.modes),
      joins_(parts.joins),
      roomOptions_(parts.roomOptions),
      sounds_(parts.sounds),
      questions_(parts.questions),
      companions_(parts.companions) {
  model_.users.SetNotices(this);
  model_.buddies.SetNotices(this);
}

// Unregistering keeps the lists, which outlive the client, from calling into it after it is gone.
ChatClient::~ChatClient() {
  model_.users.SetNotices(nullptr);
  model_.buddies.SetNotices(nullptr);
}

std::vector<std::string> ChatClient::ClientMarkerItems() {
  std::lock_guard<std::mutex> guard(lock_);
  return ::ClientMarkerItems(markerState_);
}

void ChatClient::SetMarkerState(const ClientMarkerState& state) {
  std::lock_guard<std::mutex> guard(lock_);
  markerState_ = state;
}

// Subscribers hear of a moment only after the room state, modes and user list have been updated
// for it.
void ChatClient::SessionMoment(SessionEvent moment) {
  if (moment == SessionEvent::ReceiveStarting) {
    model_.room.SessionStarting();
    modes_.quiet = false;
  }
  if (moment == SessionEvent::ReceiveEnded) model_.room.SetAuthorised(false);
  if (moment == SessionEvent::Ended) {
    model_.room.SessionEnded();
    model_.users.Clear();
    modes_.anonymous = false;
  }
  moments_.Publish(moment);
}

bool ChatClient::CategoryShown(const PacketCategory& category) {
  const CategoryDisplay& display = DisplayOf(category);
  // Raw mode shows every category, whatever its style or always-shown flag.
  return modes_.raw.load() || display.alwaysShown || StyleShown(display.showFlag);
}

bool ChatClient::Gate(const PacketCategory& category, std::string_view user, size_t payloadLength) {
  if (modes_.raw.load()) return true;
  if (!CategoryShown(category)) return false;
  if (user.empty()) return true;
  if (filters_.HidesUser(user)) {
    filteredBytes_ += payloadLength;
    return false;
  }
  return true;
}

bool ChatClient::IsKnown(std::string_view user) const {
  return model_.buddies.IsBuddy(user) || (model_.users.UserMarks(user, 0) & kMarkHighlight);
}

NameLook ChatClient::LookOf(std::string_view user) const {
  const uint32_t marks = model_.users.UserMarks(user, 0);
  NameLook look;
  look.buddy = model_.buddies.IsBuddy(user);
  look.bold = (marks & kMarkHighlight) != 0;
  look.strikeout = (marks & kMarkStrikeout) != 0;
  return look;
}

void ChatClient::WriteUserLine(const PacketCategory& category, std::string_view user, std::string_view text,
                               std::optional<LineStyle> textStyle) {
  const CategoryDisplay& display = DisplayOf(category);
  ChatLine line;
  line.Name(user, display.separator, LookOf(user));
  // The prefix is a C string; an empty one adds no segment.
  if (*display.prefix) line.Add(display.style, display.prefix);
  line.Add(textStyle.value_or(display.style), text).End();
  ChatPrintLine(window_, line);
  // ShownLine holds views into the caller's strings, so a relay that keeps the line must copy it.
  shownLines_.Publish(ShownLine{user, display.prefix, text});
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

bool ChatClient::KeepsBackPrivateMessage(std::string_view sender, std::string_view text) {
  if (modes_.raw.load()) return false;
  // Ignored users and groups and struck-out users are always kept back. Strangers are also kept
  // back when entropy is 3 or more, on a repeat, or when the line filter drops the plain text.
  // Repeats are checked only for strangers.
  if (filters_.IsIgnored(sender) || filters_.IsGroupIgnored(sender)) return true;
  const bool known = IsKnown(sender);
  if (!known && filters_.Settings().entropy >= 3) return true;
  if (!known && filters_.CheckRepeats(sender, text, kPrivateLineCode)) return true;
  if (model_.users.UserMarks(sender, 0) & kMarkStrikeout) return true;
  return !known && Drops(filters_.FilterLine(sender, PlainText(text)));
}

void ChatClient::PrivateMessage(const EventOrigin& origin, const PrivateMessageEvent& event) {
  // Senders with names that are not listable are counted as filtered before reaching the recent
  // names.
  if (!IsListableName(event.sender)) {
    Filtered(origin);
    return;
  }
  // The sender joins the recent names even when the message is then kept back.
  model_.recent.Add(event.sender);
  if (KeepsBackPrivateMessage(event.sender, event.text)) {
    Filtered(origin);
    return;
  }
  // A message the pop-up block (NoPm) does not hold back pops up for the
  // window; any other is shown in the chat display.
  const bool popUp = !modes_.anonymous.load() && App().options.PMPopup != 0 && !filters_.BlockPrivateMessage(event.sender);
  // If the pop-up cannot be posted, the message falls through to the chat display.
  if (popUp && PostPrivateText(window_, nullptr, event.sender, event.text, "")) {
    sounds_.Play(kSoundPrivateMessage);
    return;
  }
  // The display line reads "To <recipient> <text>" under the sender's name; the sound plays only
  // when the gate shows it.
  std::string line = "To ";
  line.append(event.recipient).append(" ").append(event.text);
  if (ShowUserLine(origin, event.sender, line)) sounds_.Play(kSoundPrivateMessage);
}

void ChatClient::Invitation(const EventOrigin& origin, const InvitationEvent& event) {
  // Quiet mode drops invitations without counting them as filtered.
  if (modes_.quiet.load() || !IsListableName(event.inviter)) return;
  if (!Gate(origin.category, event.inviter, origin.payloadLength)) return;
  std::string line;
  if (!event.message.empty()) line.append("says \"").append(event.message).append("\" and ");
  line.append("<invites> you to ").append(event.room);
  // E.g. room "Lobby" with extra "12" gives "<invites> you to Lobby::12"; extra "0" or empty adds
  // nothing.
  if (IsNonZeroNumber(event.extra)) line.append("::").append(event.extra);
  // Raw mode, the user's own invitations and buddies' invitations skip both checks. With
  // InvBudsOnly set, the repeat test is not run at all.
  if (!modes_.raw.load() && !IsOwnName(event.inviter) && !model_.buddies.IsBuddy(event.inviter)) {
    if (App().options.InvBudsOnly != 0 || filters_.CheckRepeats(event.inviter, line, kInvitationLineCode)) {
      Filtered(origin);
      return;
    }
  }
  sounds_.Play(kSoundInvitation);
  WriteUserLine(origin.category, event.inviter, line);
  model_.recent.Add(event.inviter);
  model_.room.NoteInvitation(event.room);
}

void ChatClient::UserNotice(const EventOrigin& origin, const UserNoticeEvent& event) {
  ShowUserLine(origin, event.user, event.text);
}

void ChatClient::ServiceNotice(const EventOrigin& origin, const ServiceNoticeEvent& event) {
  using Kind = ServiceNoticeEvent::Kind;
  switch (event.kind) {
    case Kind::GamesLeft:
      // Only the games-left notice passes the gate. The buddy-list notice is always written in its
      // category's style, and the other kinds ignore the category's style.
      if (Gate(origin.category, event.user, origin.payloadLength)) WriteLine(DisplayOf(origin.category).style, event.text);
      break;
    case Kind::BuddyList:
      WriteLine(DisplayOf(origin.category).style, event.text);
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
  const CategoryDisplay& display = DisplayOf(category);
  const std::string payload(event.payload);
  switch (event.kind) {
    case Kind::Advert:
      if (!CategoryShown(category)) return;
      sounds_.Play(kSoundAdvert);
      WriteLine(display.style, display.prefix + payload);
      return;
    case Kind::BuddyMessage:
      if (CategoryShown(category)) WriteLine(display.style, payload);
      return;
    case Kind::Announcement:
      if (!CategoryShown(category)) return;
      WriteLine(LineStyle::Text, "!!!got a do_ychtyahoo event");
      // The payload length and the event type as two hex digits precede the rendered bytes.
      WriteLine(display.style, FormatString("%s(%d bytes) 0x%02x ", display.prefix, static_cast<int>(payload.size()),
                                             event.type) +
                                    RenderBytes(payload));
      return;
    // Errors, help, not-user and logout texts are written whatever the category's show setting.
    case Kind::Error:
      sounds_.Play(kSoundError);
      WriteLine(display.style, payload + "(line too long?)");
      return;
    case Kind::Help:
      sounds_.Play(kSoundUnknownPacket);
      WriteLine(display.style, payload);
      return;
    case Kind::NotUser:
      WriteLine(display.style, payload);
      return;
    case Kind::Logout:
      sounds_.Play(kSoundLogout);
      WriteLine(display.style, RenderBytes(payload));
      return;
  }
}

void ChatClient::SideText(const EventOrigin& origin, const SideTextEvent& event) {
  if (event.kind == SideTextEvent::Kind::Dice) {
    // With StripDice, dice of anyone but the user and friends are kept back.
    if (!modes_.raw.load() && filters_.Settings().stripDice && !IsOwnName(event.user) && !IsKnown(event.user)) {
      Filtered(origin);
      return;
    }
    // Dice pass the room text's gate and show with the dice category's tag.
    if (Gate(Category(kCategoryText), event.user, origin.payloadLength))
      WriteUserLine(origin.category, event.user, event.text);
    return;
  }
  // The back channel never shows its sender.
  if (!modes_.rumor.load() || !Gate(origin.category, event.user, origin.payloadLength)) return;
  ChatLine line;
  line.Name("???", DisplayOf(origin.category).separator).Add(LineStyle::Gossip, event.text).End();
  ChatPrintLine(window_, line);
}

void ChatClient::LoggedIn(const EventOrigin&) {
  sounds_.Play(kSoundLoginOk);
  // The Chat ID is saved as [Options] Name before the window learns the login completed and the
  // moment is published.
  WriteIniString("Options", "Name", ChatName().c_str());
  platform::PostToWindow(window_, kChatLoginCompleteMessage, 0, 0);
  moments_.Publish(SessionEvent::LoggedIn);
}

void ChatClient::MailNotice(const EventOrigin& origin, int count) {
  // A zero or negative count shows nothing; count 1 reads "item", 2 reads "items".
  if (count <= 0 || !CategoryShown(origin.category)) return;
  sounds_.Play(kSoundMail);
  const std::string line = FormatString("You have \x1B[1m%d\x1B[x1m new item%s in your %s e-mailbox at %s", count,
                                        count > 1 ? "s" : "", service::kMailServiceName, service::kMailAddress);
  WriteLine(DisplayOf(origin.category).style, line);
  shownLines_.Publish(ShownLine{{}, {}, line});
}

void ChatClient::UnhandledPacket(const EventOrigin& origin, const UnhandledPacketEvent& event) {
  const PacketCategory& category = origin.category;
  if (!CategoryShown(category)) return;
  const CategoryDisplay& display = DisplayOf(category);
  sounds_.Play(kSoundUnknownPacket);
  // E.g. type 0x4b with 10 payload bytes gives "(type=4b)(10 bytes) " before the raw payload.
  std::string line = FormatString("%s(type=%x)(%u bytes) ", display.prefix, event.type,
                                  static_cast<unsigned>(origin.payloadLength));
  line.append(event.payload);
  WriteLine(display.style, line);
}
