#pragma once
// The chat client: the session's implementation of the protocol's events
// (protocol/chat_events.h). It decides what the chat stream shows: the
// category gate (raw mode, the styles' show values, the users the filters
// hide, with the filtered-lines meter), the common user line (the name column
// with the user's look, prefix tag, text, published to the relays of shown
// lines), the lines of the service's notices and texts, and the sounds of
// those events. It publishes the moments that several subsystems follow.
//
// Room text runs through the markup pipeline (room_text.h) into one whole
// display line per message. Room entries, refusals, arrivals, departures, away
// notices and buddy presence keep the room state, the user list and the buddy
// list of its ChatRoomModel (chat_room_model.h), which the window shows.
// Private messages and invitations pass the filters' tests before they are
// shown; a private message that is not kept back pops up for the window.
//
// The client is one part of the program's graph (program_graph.h), which
// owns everything it is given and builds it.
//
// Threads: events arrive on the chat session thread; the questions of the
// protocol may come from any thread. Its own state is atomic or locked. The
// one question it asks the user (a room entered without its authorisation)
// is posted to the window (kRoomQuestionMessage) and asked on the
// user-interface thread by AskRoomQuestion; the session goes on meanwhile.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/display.h"
#include "platform/post.h"
#include "platform/publisher.h"
#include "protocol/category_table.h"
#include "session/display_categories.h"
#include "protocol/chat_events.h"
#include "session/chat_filters.h"
#include "session/chat_room_model.h"
#include "session/client_marker.h"
#include "session/list_observers.h"
#include "session/program_surface.h"
#include "session/room_joins.h"
#include "session/room_text.h"
#include "session/session_modes.h"

// Posted to the client's window when a room was entered without its
// authorisation; the window calls AskRoomQuestion on its own thread.
inline constexpr unsigned kRoomQuestionMessage = platform::kAppMessage + 20;

// The display options of the room entries. There are no settings for them
// yet: each is on until one exists. Any thread.
struct RoomDisplayOptions {
  std::atomic<bool> showNowIn{true};   // the banner's "You are now in "
  std::atomic<bool> showTitle{true};   // the banner's room title
  std::atomic<bool> moveNotice{true};  // a forced move is told before the rejoin
};

// A line the client showed, for whatever relays shown lines (the transcript,
// the continuous log, speech). `user` and `prefix` are empty for a line of the
// service, such as the mail notice.
struct ShownLine {
  std::string_view user;
  std::string_view prefix;
  std::string_view text;
};

// What the client answers from and writes to. Every part must outlive it.
struct ChatClientParts {
  platform::Window window;  // the display of its lines, the connection of its requests
  ChatRoomModel& model;
  ChatFilters& filters;
  SessionModes& modes;
  RoomJoins& joins;
  RoomDisplayOptions& roomOptions;
  SoundReceiver& sounds;
  QuestionAnswerer& questions;
  CompanionPrograms& companions;
};

class ChatClient : public ChatEvents, private ListNotices {
 public:
  // The client writes the lists' own lines (their ListNotices) into the
  // window's display.
  explicit ChatClient(const ChatClientParts& parts);
  ~ChatClient() override;
  ChatClient(const ChatClient&) = delete;
  ChatClient& operator=(const ChatClient&) = delete;

  // The user list, buddy list, recent names and room state it keeps.
  ChatRoomModel& model() { return model_; }
  // The user-interface thread, on kRoomQuestionMessage: asks the pending
  // question "You appear to have arrived in the room. ..." with the room as
  // caption. OK completes the entry with what there is (the room becomes the
  // current room and its banner is shown); Cancel only marks the room
  // authorised. Nothing happens when no question is pending.
  void AskRoomQuestion();

  // Payload bytes of the events the gate, the filters or the protocol kept back.
  uint64_t FilteredBytes() const { return filteredBytes_.load(); }
  // Room texts, emotes and thoughts sent (the "sent" meter).
  uint64_t MessagesSent() const { return messagesSent_.load(); }
  const RecentNames& recentNames() const { return model_.recent; }
  // What this program tells about itself in its client marker.
  void SetMarkerState(const ClientMarkerState& state);

  // The session's moments, for every subsystem that follows them.
  Publisher<SessionEvent>& moments() { return moments_; }
  // Room entries and buddy presence, for the room state, the user list and the
  // buddy list.
  Publisher<const RoomEntryEvent&>& roomEntries() { return roomEntries_; }
  // A join completed: an expected entry with the room's properties that is
  // not a rejoin, a refresh or a return after a forced move. The room's name,
  // on the chat session thread (the enter macro follows it).
  Publisher<const std::string&>& joinsCompleted() { return joinsCompleted_; }
  Publisher<const BuddyStatusEvent&>& buddyPresence() { return buddyPresence_; }
  // Every user line and service line shown, after it was written.
  Publisher<const ShownLine&>& shownLines() { return shownLines_; }
  // Every room text, thought and emote shown, with its origin, after its
  // alerts (the message of the day's trigger follows them).
  Publisher<const ShownRoomLine&>& roomLinesShown() { return roomLinesShown_; }

  // ChatEvents
  bool CategoryShown(const PacketCategory& category) override;
  bool AnonymousMode() override { return modes_.anonymous.load(); }
  std::vector<std::string> ClientMarkerItems() override;
  bool UploaderRunning(std::string_view chatId) override { return companions_.UploaderRunning(chatId); }
  void MessageSent() override { ++messagesSent_; }
  void SessionMoment(SessionEvent moment) override;
  void PacketFiltered(const EventOrigin& origin) override { filteredBytes_ += origin.payloadLength; }
  void RoomText(const EventOrigin& origin, const RoomTextEvent& event) override;
  void RoomEntered(const EventOrigin& origin, const RoomEntryEvent& event) override;
  void RoomRefused(const EventOrigin& origin, const RoomRefusalEvent& event) override;
  void Arrival(const EventOrigin& origin, const ArrivalEvent& event) override;
  void Departure(const EventOrigin& origin, const DepartureEvent& event) override;
  void AwayStatus(const EventOrigin& origin, const AwayEvent& event) override;
  void BuddyStatus(const EventOrigin& origin, const BuddyStatusEvent& event) override;
  void PrivateMessage(const EventOrigin& origin, const PrivateMessageEvent& event) override;
  void Invitation(const EventOrigin& origin, const InvitationEvent& event) override;
  void UserNotice(const EventOrigin& origin, const UserNoticeEvent& event) override;
  void ServiceNotice(const EventOrigin& origin, const ServiceNoticeEvent& event) override;
  void ServerText(const EventOrigin& origin, const ServerTextEvent& event) override;
  void SideText(const EventOrigin& origin, const SideTextEvent& event) override;
  void LoggedIn(const EventOrigin& origin) override;
  void MailNotice(const EventOrigin& origin, int count) override;
  void UnhandledPacket(const EventOrigin& origin, const UnhandledPacketEvent& event) override;

 private:
  // The category gate: shown in raw mode; hidden while the category's style is
  // hidden (unless the category is always shown); shown without a user name;
  // hidden, with `payloadLength` added to the filtered-lines meter, when the
  // filters hide the user; else shown.
  bool Gate(const PacketCategory& category, std::string_view user, size_t payloadLength);
  // Adds the event's payload to the filtered-lines meter.
  void Filtered(const EventOrigin& origin) { filteredBytes_ += origin.payloadLength; }

  // How the user list and the buddy list draw `user`'s name column: buddies
  // underlined (BudUnder), temporary friends in bold, struck-out users struck
  // through.
  NameLook LookOf(std::string_view user) const;
  // A user's line, written whole: the name column with the user's look in the
  // Name style, the category's prefix tag in the category's style and the
  // text and CR LF in `textStyle` (the category's when none is given); then
  // (user, prefix, text) is published as a shown line.
  void WriteUserLine(const PacketCategory& category, std::string_view user, std::string_view text,
                     std::optional<LineStyle> textStyle = std::nullopt);
  // The gate of the origin's category, then the user's line. True when shown.
  bool ShowUserLine(const EventOrigin& origin, std::string_view user, std::string_view text);
  // `text` and CR LF in `style`.
  void WriteLine(LineStyle style, std::string_view text);
  // Room entry with properties: the bookkeeping, the user list and the banner.
  void EnterRoom(const RoomEntryEvent& event, int mode);
  // The user list refilled from an entry (kept and added to with `keep`).
  void FillUserList(const std::vector<RoomUser>& users, bool keep);
  // The user is the Chat ID (without regard to case).
  static bool IsOwnName(std::string_view user);
  // A buddy or a user highlighted as a temporary friend.
  bool IsKnown(std::string_view user) const;
  // The settings of the markup pipeline.
  RoomTextSettings TextSettings() const;
  // The private-message tests (raw mode passes them all): true keeps the
  // message back.
  bool KeepsBackPrivateMessage(std::string_view sender, std::string_view text);

  // ListNotices: the lists' lines go to the display as errors.
  void SystemLine(std::string_view text) override { WriteLine(LineStyle::Error, text); }

  struct PendingQuestion {
    std::string room;
    std::string title;
  };

  friend class RoomTextRelay;

  platform::Window window_;
  ChatRoomModel& model_;
  ChatFilters& filters_;
  SessionModes& modes_;
  RoomJoins& joins_;
  RoomDisplayOptions& roomOptions_;
  SoundReceiver& sounds_;
  QuestionAnswerer& questions_;
  CompanionPrograms& companions_;
  std::atomic<uint64_t> filteredBytes_{0};
  std::atomic<uint64_t> messagesSent_{0};
  std::mutex lock_;  // the fields below
  std::optional<PendingQuestion> question_;
  ClientMarkerState markerState_;
  Publisher<SessionEvent> moments_;
  Publisher<const RoomEntryEvent&> roomEntries_;
  Publisher<const std::string&> joinsCompleted_;
  Publisher<const BuddyStatusEvent&> buddyPresence_;
  Publisher<const ShownLine&> shownLines_;
  Publisher<const ShownRoomLine&> roomLinesShown_;
};
