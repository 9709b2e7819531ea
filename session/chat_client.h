#pragma once
// The chat client: the session's implementation of the protocol's events
// (protocol/chat_events.h). It decides what the chat stream shows: the
// category gate (raw mode, the styles' show values, the users the lists hide,
// with the filtered-lines meter), the common user line (recent names, name
// column, prefix tag, text, transcript), the lines of the service's notices
// and texts, and the sounds of those events. It publishes the moments that
// several subsystems follow.
//
// Room text runs through the markup pipeline (room_text.h) into one whole
// display line per message. Room entries, refusals, arrivals, departures, away
// notices and buddy presence keep the room state, the user list and the buddy
// list of its ChatRoomModel (chat_room_model.h), which the window shows.
// Private messages are shown as user lines of the private category until
// their own windows take them over.
//
// Threads: events arrive on the chat session thread; the questions of the
// protocol may come from any thread. Its own state is atomic or locked. The
// one question it asks the user (a room entered without its authorisation)
// is posted to the window (kRoomQuestionMessage) and asked on the
// user-interface thread by AskRoomQuestion; the session goes on meanwhile.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/post.h"
#include "platform/publisher.h"
#include "protocol/category_table.h"
#include "protocol/chat_events.h"
#include "session/chat_room_model.h"
#include "session/client_surroundings.h"
#include "session/list_observers.h"
#include "session/room_state.h"

// Posted to the client's window when a room was entered without its
// authorisation; the window calls AskRoomQuestion on its own thread.
inline constexpr unsigned kRoomQuestionMessage = platform::kAppMessage + 20;

class ChatClient : public ChatEvents, private ListNotices {
 public:
  // `window`'s display takes the client's lines. `surroundings` and `model`
  // must outlive the client. The client writes the lists' own lines (their
  // ListNotices) into the window's display.
  ChatClient(platform::Window window, ClientSurroundings& surroundings, ChatRoomModel& model);
  // The same with a model of the client's own.
  ChatClient(platform::Window window, ClientSurroundings& surroundings);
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

  // Raw mode (the `raw` command): every event is shown.
  void SetRawMode(bool on) { rawMode_ = on; }
  // The rumor display (the `gossip` and `rumor` commands): back-channel lines
  // are shown only while it is on. Off at start.
  void SetRumorDisplay(bool on) { rumorDisplay_ = on; }
  // Payload bytes of the events the gate or the protocol filtered.
  uint64_t FilteredBytes() const { return filteredBytes_.load(); }
  const RecentNames& recentNames() const { return model_.recent; }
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

  // ChatEvents
  bool CategoryShown(const PacketCategory& category) override;
  bool AnonymousMode() override { return surroundings_.AnonymousMode(); }
  std::vector<std::string> ClientMarkerItems() override { return surroundings_.ClientMarkerItems(); }
  bool UploaderRunning(std::string_view chatId) override { return surroundings_.UploaderRunning(chatId); }
  bool VerboseStatus() override { return surroundings_.VerboseStatus(); }
  void MessageSent() override { surroundings_.MessageSent(); }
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
  // lists hide the user; else shown.
  bool Gate(const PacketCategory& category, std::string_view user, size_t payloadLength);
  ChatClient(platform::Window window, ClientSurroundings& surroundings, std::unique_ptr<ChatRoomModel> own);
  // Every constructor ends here: `model` is `own`'s when the client owns it.
  ChatClient(platform::Window window, ClientSurroundings& surroundings, ChatRoomModel& model,
             std::unique_ptr<ChatRoomModel>&& own);

  // A user's line, written whole: adds the user to the recent names, writes
  // the name column in the Name style, the category's prefix tag in the
  // category's style and the text and CR LF in `textStyle` (the category's
  // when none is given), and hands (user, prefix, text) to the transcript.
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
  // Sends the join for the wanted room again, within the rejoin budget; when
  // the budget is spent writes that the client stops trying. True when sent.
  bool Rejoin();
  // The user is the Chat ID (without regard to case).
  static bool IsOwnName(std::string_view user);

  // ListNotices: the lists' lines go to the display as errors.
  void SystemLine(std::string_view text) override { WriteLine(LineStyle::Error, text); }

  struct PendingQuestion {
    std::string room;
    std::string title;
  };

  friend class RoomTextRelay;

  platform::Window window_;
  ClientSurroundings& surroundings_;
  std::atomic<bool> rawMode_{false};
  std::atomic<bool> rumorDisplay_{false};
  std::atomic<uint64_t> filteredBytes_{0};
  std::unique_ptr<ChatRoomModel> ownModel_;
  ChatRoomModel& model_;
  std::mutex questionLock_;
  std::optional<PendingQuestion> question_;
  Publisher<SessionEvent> moments_;
  Publisher<const RoomEntryEvent&> roomEntries_;
  Publisher<const std::string&> joinsCompleted_;
  Publisher<const BuddyStatusEvent&> buddyPresence_;
};
