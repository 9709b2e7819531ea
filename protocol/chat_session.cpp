#include "protocol/chat_session.h"

#include <cstring>

#include "core/chars.h"
#include "core/shared_settings.h"
#include "platform/fault_release.h"

namespace {
constexpr uint8_t kWireYmsg = 1, kWireYmsg10 = 2;
}

void ChatSession::FixProtocol(Protocol protocol, bool ymsg10) {
  wire_ = protocol == Protocol::Ycht ? 0 : static_cast<uint8_t>(kWireYmsg | (ymsg10 ? kWireYmsg10 : 0));
}

Protocol ChatSession::protocol() const { return wire_.load() & kWireYmsg ? Protocol::Ymsg : Protocol::Ycht; }

bool ChatSession::ymsg10() const { return (wire_.load() & kWireYmsg10) != 0; }

ChatSession::SessionId ChatSession::sessionId() const {
  uint32_t raw = sessionId_.load();
  SessionId id;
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
  while (current > 0 && !expectedRoomChanges.compare_exchange_weak(current, current - 1)) {
  }
}

std::string ChatSession::wantedRoom() const {
  {
    platform::ReleasedOnFault<std::mutex> lock(lock_);
    if (!wantedRoom_.view().empty()) return wantedRoom_.str();
  }
  return CurrentRoom();
}

void ChatSession::setWantedRoom(std::string_view room) {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  wantedRoom_ = room;
}

bool ChatSession::repeatedPresence(std::string_view payload, uint64_t arrivalTicks) {
  constexpr size_t kRememberedBytes = 512;
  constexpr uint64_t kRepeatWindowMs = 5000;
  payload = payload.substr(0, kRememberedBytes);
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  if (payload == lastPresence_ && arrivalTicks >= lastPresenceTicks_ &&
      arrivalTicks - lastPresenceTicks_ < kRepeatWindowMs)
    return true;
  lastPresence_.assign(payload);
  lastPresenceTicks_ = arrivalTicks;
  return false;
}

void ChatSession::resetRoomState() {
  expectedRoomChanges = 0;
  rejoinFlags_ = 0;
  roomAuthorised = false;
  entryRetries = 0;
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  lastPresence_.clear();
  lastPresenceTicks_ = 0;
}

ChatSession& ProgramChatSession() {
  static ChatSession session;
  return session;
}
