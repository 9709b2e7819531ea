/*
 * Keeps the chat session's shared state in ProgramChatSession's single instance: numbers are
 * atomics used without the lock, while texts, the pending retry and the remembered presence are
 * read and changed under lock_.
 */
#include "protocol/chat_session.h"

#include <cstring>

#include "core/chars.h"
#include "core/shared_settings.h"
#include "platform/fault_release.h"

namespace {
constexpr uint8_t kWireYmsg = 1, kWireYmsg10 = 2;
}

void ChatSession::FixProtocol(Protocol protocol, bool ymsg10) {
  // YCHT stores 0 whatever ymsg10 says; YMSG version 10 stores 3, and version 9 stores 1.
  wire_ = protocol == Protocol::Ycht ? 0 : static_cast<uint8_t>(kWireYmsg | (ymsg10 ? kWireYmsg10 : 0));
}

Protocol ChatSession::protocol() const { return wire_.load() & kWireYmsg ? Protocol::Ymsg : Protocol::Ycht; }

bool ChatSession::ymsg10() const { return (wire_.load() & kWireYmsg10) != 0; }

ChatSession::SessionId ChatSession::sessionId() const {
  uint32_t raw = sessionId_.load();
  SessionId id;
  // The memcpy through a uint32_t lets one atomic hold all four bytes while keeping their arrival
  // order.
  std::memcpy(id.data(), &raw, 4);
  return id;
}

void ChatSession::setSessionId(const uint8_t bytes[4]) {
  uint32_t raw;
  std::memcpy(&raw, bytes, 4);
  sessionId_.store(raw);
}

void ChatSession::clearSessionId() { sessionId_.store(0); }

std::string ChatSession::accountLogin() const {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  return accountLogin_.str();
}

void ChatSession::setAccountLogin(std::string_view login) {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  accountLogin_ = login;
}

void ChatSession::lowerAccountLogin() {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  accountLogin_ = LowerCase(accountLogin_.view());
}

std::string ChatSession::roomCategory() const {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  return roomCategory_.str();
}

void ChatSession::setRoomCategory(std::string_view category) {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  roomCategory_ = category;
}

void ChatSession::consumeRoomChange() {
  int32_t current = expectedRoomChanges.load();
  // A failed compare_exchange_weak reloads current and tries again; 2 becomes 1, while 0 stays 0.
  while (current > 0 && !expectedRoomChanges.compare_exchange_weak(current, current - 1)) {
  }
}

std::string ChatSession::wantedRoom() const {
  {
    platform::ReleasedOnFault<std::mutex> lock(lock_);
    if (!wantedRoom_.empty()) return wantedRoom_;
  }
  // The lock ends before CurrentRoom runs, so it is not held across that call.
  return CurrentRoom();
}

void ChatSession::setWantedRoom(std::string_view room) {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  wantedRoom_.assign(room.substr(0, kMaxJoinText));
}

void ChatSession::scheduleEntryRetry(std::string_view room, uint32_t dueMs) {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  retryRoom_ = std::string(room);
  retryDueMs_ = dueMs;
}

std::optional<std::string> ChatSession::takeDueEntryRetry(uint32_t nowMs) {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  // The tick count wraps: the time has come when it is no longer ahead.
  if (!retryRoom_ || static_cast<int32_t>(nowMs - retryDueMs_) < 0) return std::nullopt;
  // Reached only once the retry is due: with due 0xFFFFFFF0, now 0x10 differs by 0x20 and passes,
  // while now 100 against due 200 gives -100 and waits. A moved-from optional still holds a value,
  // so the reset below marks the retry taken.
  std::optional<std::string> room = std::move(retryRoom_);
  retryRoom_.reset();
  return room;
}

bool ChatSession::repeatedPresence(std::string_view payload, uint64_t arrivalTicks) {
  constexpr size_t kRememberedBytes = 512;
  constexpr uint64_t kRepeatWindowMs = 5000;
  payload = payload.substr(0, kRememberedBytes);
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  // The >= check keeps the unsigned difference from wrapping. With the last notice at 10000, the
  // same text at 14999 is a repeat and does not move the remembered time, so at 15000 it is
  // remembered anew.
  if (payload == lastPresence_ && arrivalTicks >= lastPresenceTicks_ &&
      arrivalTicks - lastPresenceTicks_ < kRepeatWindowMs)
    return true;
  lastPresence_.assign(payload);
  lastPresenceTicks_ = arrivalTicks;
  return false;
}

void ChatSession::resetRoomState() {
  // The atomics are cleared outside the lock, before the texts.
  expectedRoomChanges = 0;
  rejoinFlags_ = 0;
  roomAuthorised = false;
  entryRetries = 0;
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  lastPresence_.clear();
  lastPresenceTicks_ = 0;
  retryRoom_.reset();
}

ChatSession& ProgramChatSession() {
  static ChatSession session;
  return session;
}
