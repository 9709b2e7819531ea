#include "protocol/chat_session.h"

#include <cstring>

#include "core/chars.h"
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

ChatSession& ProgramChatSession() {
  static ChatSession session;
  return session;
}
