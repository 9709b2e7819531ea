#pragma once
// Where the user is: the current, previous and wanted room, the current
// room's category, space, voice and webcam values, the time of the last
// entry, the room-authorisation and rejoin flags, and the bound on rejoins.
// The counter of expected room changes is the chat session's own (the join
// request raises it); the entry bookkeeping here takes one off per entry or
// refusal. The current room itself is the program's shared setting
// (CurrentRoom / SetCurrentRoom), so that the window and the requests read it.
//
// The chat session thread changes the state while the user-interface thread
// asks for a join and reads it, so every operation takes the state's lock.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

class ChatSession;

// Room names of 64 characters or more are no rooms.
inline constexpr size_t kMaxRoomName = 63;
// Rejoins the client makes by itself (after a refusal asking to try again, or
// after the server moved the user) before it gives up, counted from the last
// entry or the user's last join.
inline constexpr int kMaxRejoins = 3;

// The rejoin flags carried into the next entry's mode.
inline constexpr int kRejoinRefresh = 1;  // the server refreshed the room
inline constexpr int kRejoinKeepList = 2; // a rejoin after a forced move: the user list stays

// The current room's values from its entry.
struct RoomDetails {
  std::string category;
  std::string space;
  std::string voiceAuth;
  std::string webcam;  // a value other than "" and "0" allows webcams
  std::string title;
};

// What the entry bookkeeping found.
struct RoomEntryResult {
  bool accepted = false;  // false: an empty or over-long room name, nothing changed
  bool bogus = false;     // no room change was expected
  int expected = 0;       // the expected room changes before this entry
  std::string left;       // the room this entry left ("" when the user was in none)
};

class RoomState {
 public:
  explicit RoomState(ChatSession& session);
  RoomState(const RoomState&) = delete;
  RoomState& operator=(const RoomState&) = delete;

  // ---- The user's side --------------------------------------------------------

  // The user asked for `room` (a join, a room creation): it becomes the
  // session's wanted room (the join request stores it there too), the rejoin
  // budget is renewed and its entry may ask the user the
  // missing-authorisation question once.
  void Want(std::string_view room);
  // The session's wanted room, or the current room when the user asked for
  // none yet.
  std::string Wanted() const;
  std::string Previous() const;
  // True from an entry to the end of the session.
  bool InRoom() const;
  RoomDetails Details() const;
  uint32_t EnteredAt() const;
  // The room changes the session still expects.
  int ExpectedChanges() const;
  // The room of the last invitation shown ("" before the first).
  std::string LastInvitation() const;
  void NoteInvitation(std::string_view room);

  // ---- The entry bookkeeping (the chat session thread) ------------------------

  // A room entry: an empty room name, or one over kMaxRoomName, changes
  // nothing. Otherwise an expected change is taken off (bogus when none was
  // expected), the details are replaced, the previous room becomes the old
  // current one and the current room `room` (so the wanted room follows it
  // when the user asked for none); the entry time is taken, the rejoin budget
  // renewed and the room marked authorised. Leaving and entering is one
  // locked step.
  RoomEntryResult Enter(std::string_view room, const RoomDetails& details);
  // The rejoin flags for the next entry's mode are read and cleared.
  int TakeRejoinFlags();
  void AddRejoinFlags(int flags);
  // Spends one rejoin; false when kMaxRejoins were spent since the last entry
  // or join of the user.
  bool SpendRejoin();
  // The room-authorisation flag: set when a room's properties arrived.
  bool Authorised() const;
  void SetAuthorised(bool authorised);
  // True once for the entry the user asked for, when `room` is that room and
  // its properties never came: the missing-authorisation question may be
  // asked. An arrival list that crosses a join into another room, or a second
  // list of the same entry, does not ask.
  bool ClaimQuestion(std::string_view room);

  // True when `room` names the room `wanted` (the part before "::", without
  // regard to case), also in a lobby the server chose: "Linux:2" is the room
  // "Linux".
  static bool SameRoom(std::string_view room, std::string_view wanted);

  // ---- The session ----------------------------------------------------------

  // A session starts receiving: no room yet, flags and budget cleared; the
  // entry of the join after the login may ask the question.
  void SessionStarting();
  // The session ended: out of the room, authorisation cleared. The current
  // and wanted rooms stay, for the join after the next login.
  void SessionEnded();

 private:
  ChatSession& session_;
  mutable std::mutex lock_;
  std::string previous_;
  RoomDetails details_;
  uint32_t enteredAt_ = 0;
  std::string lastInvitation_;
  bool inRoom_ = false;
  bool authorised_ = false;
  bool mayAsk_ = false;
  int rejoinsSpent_ = 0;
};
