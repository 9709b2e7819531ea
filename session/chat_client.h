#pragma once
// The chat client: the session's implementation of the protocol's events
// (protocol/chat_events.h). It decides what the chat stream shows: the
// category gate (raw mode, the styles' show values, the users the lists hide,
// with the filtered-lines meter), the common user line (recent names, name
// column, prefix tag, text, transcript), the lines of the service's notices
// and texts, and the sounds of those events. It publishes the moments that
// several subsystems follow.
//
// This is its first form: the markup pipeline, the spam filter, the ignore
// lists, the user and buddy lists, the private-message rules and the room
// directory join it as they are built; until then room text is shown as it
// came, private messages as user lines of the private category, and room
// entries and buddy presence only reach the listeners of roomEntries().
//
// Threads: events arrive on the chat session thread; the questions of the
// protocol may come from any thread. Its own state is atomic or locked.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "platform/post.h"
#include "platform/publisher.h"
#include "protocol/category_table.h"
#include "protocol/chat_events.h"
#include "session/client_surroundings.h"
#include "session/recent_names.h"

class ChatClient : public ChatEvents {
 public:
  // `window`'s display takes the client's lines. `surroundings` must outlive
  // the client.
  ChatClient(platform::Window window, ClientSurroundings& surroundings);

  // Raw mode (the `raw` command): every event is shown.
  void SetRawMode(bool on) { rawMode_ = on; }
  // The rumor display (the `gossip` and `rumor` commands): back-channel lines
  // are shown only while it is on. Off at start.
  void SetRumorDisplay(bool on) { rumorDisplay_ = on; }
  // Payload bytes of the events the gate or the protocol filtered.
  uint64_t FilteredBytes() const { return filteredBytes_.load(); }
  const RecentNames& recentNames() const { return recentNames_; }
  // The session's moments, for every subsystem that follows them.
  Publisher<SessionEvent>& moments() { return moments_; }
  // Room entries and buddy presence, for the room state, the user list and the
  // buddy list.
  Publisher<const RoomEntryEvent&>& roomEntries() { return roomEntries_; }
  Publisher<const BuddyStatusEvent&>& buddyPresence() { return buddyPresence_; }

  // ChatEvents
  bool CategoryShown(const PacketCategory& category) override;
  bool AnonymousMode() override { return surroundings_.AnonymousMode(); }
  std::vector<std::string> ClientMarkerItems() override { return surroundings_.ClientMarkerItems(); }
  bool UploaderRunning(std::string_view chatId) override { return surroundings_.UploaderRunning(chatId); }
  bool VerboseStatus() override { return surroundings_.VerboseStatus(); }
  void MessageSent() override { surroundings_.MessageSent(); }
  void SessionMoment(SessionEvent moment) override { moments_.Publish(moment); }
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
  // A user's line: adds the user to the recent names, writes the name column
  // in the Name style, the category's prefix tag and the text and CR LF in the
  // category's style, and hands (user, prefix, text) to the transcript.
  void WriteUserLine(const PacketCategory& category, std::string_view user, std::string_view text);
  // The gate of the origin's category, then the user's line. True when shown.
  bool ShowUserLine(const EventOrigin& origin, std::string_view user, std::string_view text);
  // `text` and CR LF in `style`.
  void WriteLine(LineStyle style, std::string_view text);

  platform::Window window_;
  ClientSurroundings& surroundings_;
  std::atomic<bool> rawMode_{false};
  std::atomic<bool> rumorDisplay_{false};
  std::atomic<uint64_t> filteredBytes_{0};
  RecentNames recentNames_;
  Publisher<SessionEvent> moments_;
  Publisher<const RoomEntryEvent&> roomEntries_;
  Publisher<const BuddyStatusEvent&> buddyPresence_;
};
