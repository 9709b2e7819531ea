/*
 * Keeps one chat session's room bookkeeping under a single lock: the previous room, the entry
 * details and time, and the flags for authorisation, the one-time question and the rejoin budget.
 * The wanted room, the expected-change counter and the rejoin flags live in the ChatSession, and
 * the current room lives in the shared setting. Want and Enter write both sides. SessionStarting
 * and SessionEnded reset the flags around each session.
 */
#include "session/room_state.h"

#include "core/shared_settings.h"
#include "platform/clock.h"
#include "protocol/chat_session.h"
#include "session/string_list.h"

namespace {
std::string_view BeforeSpace(std::string_view room) { return room.substr(0, room.find("::")); }
}  // namespace

RoomState::RoomState(ChatSession& session) : session_(session) {}

bool RoomState::SameRoom(std::string_view room, std::string_view wanted) {
  const std::string entered = FoldedName(BeforeSpace(room)), asked = FoldedName(BeforeSpace(wanted));
  // With wanted "Linux" and room "linux:2::lobby", the folded entered part is "linux:2", and its
  // byte after the five asked characters is ':', so the result is true. An empty wanted room
  // matches only an empty room.
  if (entered == asked) return true;
  // A room asked for without a lobby is entered in the lobby the server chose.
  return !asked.empty() && entered.size() > asked.size() && entered[asked.size()] == ':' &&
         entered.compare(0, asked.size(), asked) == 0;
}

void RoomState::Want(std::string_view room) {
  // The session's wanted room is set outside lock_; only the budget and the question flag are
  // reset under it.
  session_.setWantedRoom(room);
  std::lock_guard<std::mutex> guard(lock_);
  rejoinsSpent_ = 0;
  mayAsk_ = true;
}

std::string RoomState::Wanted() const { return session_.wantedRoom(); }

std::string RoomState::Previous() const {
  std::lock_guard<std::mutex> guard(lock_);
  return previous_;
}

bool RoomState::InRoom() const {
  std::lock_guard<std::mutex> guard(lock_);
  return inRoom_;
}

RoomDetails RoomState::Details() const {
  std::lock_guard<std::mutex> guard(lock_);
  return details_;
}

uint32_t RoomState::EnteredAt() const {
  std::lock_guard<std::mutex> guard(lock_);
  return enteredAt_;
}

int RoomState::ExpectedChanges() const { return session_.expectedRoomChanges.load(); }

std::string RoomState::LastInvitation() const {
  std::lock_guard<std::mutex> guard(lock_);
  return lastInvitation_;
}

void RoomState::NoteInvitation(std::string_view room) {
  std::lock_guard<std::mutex> guard(lock_);
  lastInvitation_.assign(room.substr(0, kMaxRoomName));
}

RoomEntryResult RoomState::Enter(std::string_view room, const RoomDetails& details) {
  RoomEntryResult result;
  if (room.empty() || room.size() > kMaxRoomName) return result;
  result.accepted = true;
  // The counter is read before consumeRoomChange decrements it, so expected reports the value
  // before this entry, and bogus is set when that value was below 1.
  result.expected = session_.expectedRoomChanges.load();
  result.bogus = result.expected < 1;
  session_.consumeRoomChange();
  session_.setRoomCategory(details.category);
  // The room left and the room entered change in one step: two entries, or
  // an entry and a store of the current room elsewhere, cannot both take the
  // same room as the one they left.
  std::lock_guard<std::mutex> guard(lock_);
  const std::string old = ExchangeCurrentRoom(room);
  // The first entry after a session start (inRoom_ false) leaves previous_ unchanged, so Previous
  // still names the room from before the session.
  if (inRoom_ && !old.empty()) {
    previous_ = old;
    result.left = old;
  }
  details_ = details;
  enteredAt_ = platform::TickMs();
  inRoom_ = true;
  authorised_ = true;
  mayAsk_ = false;
  rejoinsSpent_ = 0;
  return result;
}

int RoomState::TakeRejoinFlags() { return session_.takeRejoinFlags(); }

void RoomState::AddRejoinFlags(int flags) { session_.addRejoinFlags(flags); }

bool RoomState::SpendRejoin() {
  std::lock_guard<std::mutex> guard(lock_);
  // Counts 0, 1 and 2 pass, so three rejoins are allowed and the fourth call returns false.
  if (rejoinsSpent_ >= kMaxRejoins) return false;
  ++rejoinsSpent_;
  return true;
}

bool RoomState::Authorised() const {
  std::lock_guard<std::mutex> guard(lock_);
  return authorised_;
}

void RoomState::SetAuthorised(bool authorised) {
  std::lock_guard<std::mutex> guard(lock_);
  authorised_ = authorised;
}

bool RoomState::ClaimQuestion(std::string_view room) {
  if (session_.expectedRoomChanges.load() < 1) return false;
  // Wanted goes to the session rather than lock_, so it is read before the lock is taken.
  const std::string wanted = Wanted();
  std::lock_guard<std::mutex> guard(lock_);
  if (!mayAsk_ || !SameRoom(room, wanted)) return false;
  mayAsk_ = false;
  return true;
}

void RoomState::SessionStarting() {
  std::lock_guard<std::mutex> guard(lock_);
  mayAsk_ = true;  // the join after the login is the user's
  inRoom_ = false;
  authorised_ = false;
  // Rejoin flags left from the last session are read and discarded so they do not mark the first
  // entry.
  session_.takeRejoinFlags();
  rejoinsSpent_ = 0;
}

void RoomState::SessionEnded() {
  std::lock_guard<std::mutex> guard(lock_);
  inRoom_ = false;
  authorised_ = false;
  mayAsk_ = false;
}
