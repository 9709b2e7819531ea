#pragma once
// The protocol's run-time state of the chat: the protocol the connection
// speaks, the YMSG session identifier and session-begun flag, the session
// counters, the room-change counter, the room the user asked for, the rejoin
// and room-authorisation flags, the room-entry retries, the webcam presence
// flag, the account login, the current room's category, the last presence
// notice (for duplicate suppression) and the user's own lines waiting to be
// shown.
// Every thread may read and change it: numbers are atomic, texts and the
// waiting lines are locked.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/fixed_text.h"
#include "protocol/own_line_queue.h"
#include "protocol/protocol_mode.h"

// The longest room text a join carries and the session keeps as the wanted
// room: a room name of 64 characters, "::" and a space identifier of up to 32.
inline constexpr size_t kMaxJoinRoomName = 64;
inline constexpr size_t kMaxJoinSpace = 32;
inline constexpr size_t kMaxJoinText = kMaxJoinRoomName + 2 + kMaxJoinSpace;

// Counters of one chat session (the status report shows them).
struct ChatCounters {
  std::atomic<uint32_t> packetsSent{0};       // every send attempt
  std::atomic<uint32_t> packetsReceived{0};   // every header that passed the magic check
  std::atomic<uint32_t> errorPackets{0};      // dispatched packets whose status marks an error
  std::atomic<uint32_t> messagesSent{0};      // room texts, emotes and thoughts sent
  std::atomic<uint32_t> messagesReceived{0};  // those that came back from the server
};

// Webcam presence flag values (the YCHT join announces the webcam).
enum WebcamPresence : int32_t {
  kWebcamUnknown = 0,
  kWebcamStopped = 1,   // the uploader announced it stopped
  kWebcamStarted = 2,   // the uploader announced it started
  kWebcamRunning = 0x82,  // found running
};

// The connection state that the tool bar shows and the commands read. The
// session thread moves it through connecting and connected back to idle; the
// main window sets logged in when the chat login succeeded; the protocol sets
// the states above it.
enum ConnectionState : int32_t {
  kConnectionIdle = 0,
  kConnectionConnecting = 1,  // the session thread is connecting to a chat server
  kConnectionConnected = 3,   // a chat server took the connection; the login is under way
  kConnectionLoggedIn = 4,    // the chat login succeeded
};

class ChatSession {
 public:
  using SessionId = std::array<uint8_t, 4>;

  // The protocol in force, fixed when the connection connects (the chat port
  // and the YMSG version flag chose it then); every request and the reader
  // follow it until the next connection. YCHT until the first connection.
  void FixProtocol(Protocol protocol, bool ymsg10);
  Protocol protocol() const;
  // True when the connection speaks YMSG version 10 (else 9).
  bool ymsg10() const;

  // The session identifier in the byte order in which it arrived.
  SessionId sessionId() const;
  void setSessionId(const uint8_t bytes[4]);
  void clearSessionId();

  // The account's login as the login server reported it (at most 32 characters).
  std::string accountLogin() const;
  void setAccountLogin(std::string_view login);
  // Lower-cases the account login in place.
  void lowerAccountLogin();

  // The current room's category value ("" when none is known).
  std::string roomCategory() const;
  void setRoomCategory(std::string_view category);

  // Takes one expected room change off, never going below 0.
  void consumeRoomChange();

  // The room the user asked for last: the room text of the last join request
  // (JoinRoom stores it, at most kMaxJoinText characters), or the application
  // record's current room before the first join.
  std::string wantedRoom() const;
  void setWantedRoom(std::string_view room);

  // The rejoin flags (2 after a forced room move, 2 after the webcam
  // uploader announced itself): combined by OR until the next room entry
  // takes them (and clears them).
  void addRejoinFlags(int32_t flags) { rejoinFlags_.fetch_or(flags); }
  int32_t takeRejoinFlags() { return rejoinFlags_.exchange(0); }

  // True when `payload` repeats the last messenger presence notice (away,
  // back, buddy status) within 5000 ms of it; otherwise it becomes the
  // remembered one (its first 512 bytes, with its arrival time).
  bool repeatedPresence(std::string_view payload, uint64_t arrivalTicks);

  // The join of a room that was not ready, to be sent again at `dueMs`
  // (platform::TickMs) by the session thread between two reads; it replaces
  // one still pending.
  void scheduleEntryRetry(std::string_view room, uint32_t dueMs);
  // The room of the pending retry once `nowMs` has reached its time; the
  // retry is no longer pending then. Nothing before (or when none is pending).
  std::optional<std::string> takeDueEntryRetry(uint32_t nowMs);

  // Clears the room state of a new receive: the expected room changes, the
  // rejoin flags, the room authorisation, the entry retries (a pending one
  // too) and the remembered presence notice.
  void resetRoomState();

  std::atomic<int32_t> connectionState{kConnectionIdle};
  std::atomic<bool> sessionBegun{false};  // YMSG: the receive loop has begun a session
  std::atomic<int32_t> expectedRoomChanges{0};
  std::atomic<int32_t> webcamPresence{kWebcamUnknown};
  // Set when a room's properties arrived with its entry; cleared when the
  // user leaves the room and when a receive ends.
  std::atomic<bool> roomAuthorised{false};
  // Joins sent again for a room that was not ready (YMSG -15) since the last
  // entry; bounded by the room-entry handler.
  std::atomic<int32_t> entryRetries{0};
  ChatCounters counters;
  // The user's own lines waiting for the session thread (local_echo.h).
  OwnLineQueue ownLines;

 private:
  std::atomic<uint32_t> sessionId_{0};
  std::atomic<uint8_t> wire_{0};  // bit 0: YMSG, bit 1: version 10
  mutable std::mutex lock_;
  FixedText<33> accountLogin_;
  FixedText<33> roomCategory_;
  std::string wantedRoom_;  // at most kMaxJoinText characters
  std::optional<std::string> retryRoom_;
  uint32_t retryDueMs_ = 0;
  std::atomic<int32_t> rejoinFlags_{0};
  std::string lastPresence_;
  uint64_t lastPresenceTicks_ = 0;
};

// The program's one chat session state.
ChatSession& ProgramChatSession();
