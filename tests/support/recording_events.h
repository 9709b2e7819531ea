#pragma once
// A chat-events implementation for tests of the protocol: it records every
// event as one readable line, "Name(category) field|field|...", and answers
// the protocol's questions from its public settings. Any thread may use it.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "protocol/chat_events.h"

class RecordingEvents : public ChatEvents {
 public:
  // Answers to the protocol's questions.
  std::atomic<bool> categoriesShown{true};
  std::atomic<bool> anonymous{false};
  std::atomic<bool> uploaderRunning{false};
  std::vector<std::string> markerItems;  // set before the requests run

  // Every event so far, in order; Take() also forgets them.
  std::vector<std::string> Events() const;
  std::vector<std::string> Take();
  // The thread each event of Events() came on.
  std::vector<std::thread::id> Threads() const;
  std::vector<SessionEvent> Moments() const;
  int MessagesSent() const { return messagesSent_.load(); }
  // The Chat IDs UploaderRunning was asked about.
  std::vector<std::string> UploaderQuestions() const;

  bool CategoryShown(const PacketCategory& category) override;
  bool AnonymousMode() override { return anonymous.load(); }
  std::vector<std::string> ClientMarkerItems() override { return markerItems; }
  bool UploaderRunning(std::string_view chatId) override;
  void MessageSent() override { ++messagesSent_; }
  void SessionMoment(SessionEvent moment) override;
  void PacketFiltered(const EventOrigin& origin) override;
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
  void Record(const char* name, const EventOrigin& origin, std::initializer_list<std::string> fields);

  mutable std::mutex lock_;
  std::vector<std::string> events_;
  std::vector<std::thread::id> threads_;
  std::vector<SessionEvent> moments_;
  std::vector<std::string> uploaderQuestions_;
  std::atomic<int> messagesSent_{0};
};
