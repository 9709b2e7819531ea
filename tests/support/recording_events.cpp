/*
 * Turns each chat event into one line through Record. Record also notes the calling thread under
 * the same lock, so Events() and Threads() match index for index, and Take clears both together.
 * Questions are answered from the public atomics, and UploaderRunning also logs the Chat ID it was
 * asked about. Session moments and sent messages are kept apart from the lines.
 */
#include "tests/support/recording_events.h"

#include <utility>

#include "protocol/category_table.h"

namespace {
// S copies a view into a string, and N writes a number in decimal.
std::string S(std::string_view text) { return std::string(text); }
std::string N(int number) { return std::to_string(number); }
}  // namespace

std::vector<std::string> RecordingEvents::Events() const {
  std::lock_guard<std::mutex> lock(lock_);
  return events_;
}

std::vector<std::string> RecordingEvents::Take() {
  std::lock_guard<std::mutex> lock(lock_);
  // The thread ids are cleared with the events, so indices match the next batch; moments and
  // uploader questions stay.
  threads_.clear();
  return std::exchange(events_, {});
}

std::vector<std::thread::id> RecordingEvents::Threads() const {
  std::lock_guard<std::mutex> lock(lock_);
  return threads_;
}

std::vector<SessionEvent> RecordingEvents::Moments() const {
  std::lock_guard<std::mutex> lock(lock_);
  return moments_;
}

std::vector<std::string> RecordingEvents::UploaderQuestions() const {
  std::lock_guard<std::mutex> lock(lock_);
  return uploaderQuestions_;
}

void RecordingEvents::Record(const char* name, const EventOrigin& origin, std::initializer_list<std::string> fields) {
  // The line is built before locking, so the lock is held only briefly. The first field follows a
  // space and the rest a "|", and empty fields still take a slot. For example, Departure in
  // category "room" with lobby and ann gives "Departure(room) lobby|ann", and no fields at all
  // give "LoggedIn(room)".
  std::string line = std::string(name) + "(" + origin.category.name + ")";
  const char* separator = " ";
  for (const std::string& field : fields) {
    line.append(separator).append(field);
    separator = "|";
  }
  std::lock_guard<std::mutex> lock(lock_);
  events_.push_back(std::move(line));
  threads_.push_back(std::this_thread::get_id());
}

// The category is not looked at; one switch answers for every category.
bool RecordingEvents::CategoryShown(const PacketCategory&) { return categoriesShown.load(); }

bool RecordingEvents::UploaderRunning(std::string_view chatId) {
  std::lock_guard<std::mutex> lock(lock_);
  // The question is logged before the answer, whatever the answer is.
  uploaderQuestions_.emplace_back(chatId);
  return uploaderRunning.load();
}

void RecordingEvents::SessionMoment(SessionEvent moment) {
  std::lock_guard<std::mutex> lock(lock_);
  moments_.push_back(moment);
}

void RecordingEvents::PacketFiltered(const EventOrigin& origin) {
  // Only the payload length is recorded.
  Record("PacketFiltered", origin, {N(static_cast<int>(origin.payloadLength))});
}

void RecordingEvents::RoomText(const EventOrigin& origin, const RoomTextEvent& e) {
  // The last field is "own" or empty, so a line that is not one's own ends in "|".
  Record("RoomText", origin, {S(e.room), S(e.user), S(e.text), S(e.extra), e.ownLine ? "own" : ""});
}

void RecordingEvents::RoomEntered(const EventOrigin& origin, const RoomEntryEvent& e) {
  std::string users;
  // All users become one field, each "name/flags" followed by a space: ann with 3 and bob with 0
  // give "ann/3 bob/0 ".
  for (const RoomUser& user : e.users) users += S(user.name) + "/" + N(user.flags) + " ";
  Record("RoomEntered", origin,
         {S(e.room), S(e.title), S(e.category), S(e.space), S(e.voiceAuth), S(e.webcamAuth),
          e.hasProperties ? "properties" : "", e.refreshed ? "refreshed" : "", N(e.announcedUsers), users,
          N(e.mode), e.askedFor ? "asked" : ""});
}

void RecordingEvents::RoomRefused(const EventOrigin& origin, const RoomRefusalEvent& e) {
  // Any kind other than Entry is written "goto".
  Record("RoomRefused", origin,
         {e.kind == RoomRefusalEvent::Kind::Entry ? "entry" : "goto", N(e.code), S(e.text), e.retrying ? "retry" : ""});
}

void RecordingEvents::Arrival(const EventOrigin& origin, const ArrivalEvent& e) {
  Record("Arrival", origin, {S(e.room), S(e.user), N(e.flags)});
}

void RecordingEvents::Departure(const EventOrigin& origin, const DepartureEvent& e) {
  Record("Departure", origin, {S(e.room), S(e.user)});
}

void RecordingEvents::AwayStatus(const EventOrigin& origin, const AwayEvent& e) {
  Record("AwayStatus", origin, {S(e.user), N(e.code), S(e.message)});
}

void RecordingEvents::BuddyStatus(const EventOrigin& origin, const BuddyStatusEvent& e) {
  std::string buddies;
  // Each buddy becomes "user/mode/presence " inside a single field.
  for (const BuddyPresence& b : e.buddies) buddies += S(b.user) + "/" + N(b.mode) + "/" + N(b.presence) + " ";
  Record("BuddyStatus", origin, {buddies});
}

void RecordingEvents::PrivateMessage(const EventOrigin& origin, const PrivateMessageEvent& e) {
  Record("PrivateMessage", origin, {S(e.sender), S(e.recipient), S(e.text), S(e.session)});
}

void RecordingEvents::Invitation(const EventOrigin& origin, const InvitationEvent& e) {
  Record("Invitation", origin, {S(e.inviter), S(e.invitee), S(e.room), S(e.extra), S(e.message)});
}

void RecordingEvents::UserNotice(const EventOrigin& origin, const UserNoticeEvent& e) {
  Record("UserNotice", origin, {S(e.user), S(e.text)});
}

void RecordingEvents::ServiceNotice(const EventOrigin& origin, const ServiceNoticeEvent& e) {
  // Enum kinds are written as their numbers.
  Record("ServiceNotice", origin, {N(static_cast<int>(e.kind)), S(e.text), S(e.user)});
}

void RecordingEvents::ServerText(const EventOrigin& origin, const ServerTextEvent& e) {
  Record("ServerText", origin, {N(static_cast<int>(e.kind)), N(static_cast<int>(e.type)), S(e.payload)});
}

void RecordingEvents::SideText(const EventOrigin& origin, const SideTextEvent& e) {
  // Any kind other than Dice is written "rumor".
  Record("SideText", origin, {e.kind == SideTextEvent::Kind::Dice ? "dice" : "rumor", S(e.user), S(e.text)});
}

void RecordingEvents::LoggedIn(const EventOrigin& origin) { Record("LoggedIn", origin, {}); }

void RecordingEvents::MailNotice(const EventOrigin& origin, int count) { Record("MailNotice", origin, {N(count)}); }

void RecordingEvents::UnhandledPacket(const EventOrigin& origin, const UnhandledPacketEvent& e) {
  Record("UnhandledPacket", origin, {N(static_cast<int>(e.type)), S(e.payload)});
}
