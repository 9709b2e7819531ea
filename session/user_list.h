#pragma once
// The room's user list: one row a user in the current room, sorted by name
// (A-Z folded), each with its UserRecord, and beside it the room's ignored
// list (members not shown because they are ignored, group-ignored or have an
// illegal name; these have no record). Names are looked up case-insensitively.
//
// The chat session thread changes the list (room entry, arrivals, departures,
// away, room text) while the user-interface thread draws it, so every
// operation takes the list's lock. The lock is never held while calling out:
// the buddy lookup and the screen are asked before it is taken, the notices
// and the view are told after it is released.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/list_observers.h"
#include "session/user_record.h"

class BuddyList;

// The most rows, and the most names in the room's ignored list, a room keeps:
// far more than a room holds, and a bound whatever a server sends.
inline constexpr size_t kMaxRoomUsers = 10000;

// Decides whether a newcomer is kept out of the list (ignored, group-ignored,
// or an illegal name that is not a buddy's).
class UserScreen {
 public:
  virtual ~UserScreen() = default;
  virtual bool KeepsOut(std::string_view name, bool buddy) const = 0;
};

struct UserListOptions {
  std::string ownName;       // the Chat ID
  uint32_t ownAddress = 0;   // this program's IPv4 address, network order
  int autoAwayMinutes = 15;  // [Options] AutoAway; 0 = never idle
  bool clientId = false;     // [Options] ClientID non-zero: client bars are drawn
};

struct UserRow {
  std::string name;
  UserRecord record;
  bool operator==(const UserRow&) const = default;
};

// A copy of the list for drawing. `entries` counts the room entries so far,
// so a view sees when a new room's list arrived (and centres on the own row).
struct UserListSnapshot {
  std::vector<UserRow> rows;
  uint32_t entries = 0;
  std::string ownName;
};

// One member of a room's initial list.
struct RoomMember {
  std::string name;
  unsigned flags = 0;  // kArriveWebcam when the entry says so
};

enum class AddOutcome {
  Added,     // a new row
  Existing,  // the user already had a row (its webcam state was renewed)
  Refused,   // an empty or over-long name, or a full list: no row
  KeptOut,   // the name is in the room's ignored list
};
struct AddResult {
  AddOutcome outcome = AddOutcome::Refused;
  int position = -1;  // the row, for Added and Existing
};

class UserList {
 public:
  UserList() = default;
  UserList(const UserList&) = delete;
  UserList& operator=(const UserList&) = delete;

  // Wiring (any time; each takes effect for the next operation). The pointed
  // objects must outlive the list or be unset first.
  void SetBuddies(const BuddyList* buddies);
  void SetScreen(const UserScreen* screen);
  void SetNotices(ListNotices* notices);
  void SetView(std::shared_ptr<ListView> view);
  void SetOptions(UserListOptions options);
  UserListOptions Options() const;

  // ---- Operations for the protocol handlers --------------------------------

  // Room entry: empties both lists, then adds every member with
  // kArriveInitial (and kArriveBuddy for buddies) as AddUser does, and tells
  // the view once. Returns the number of rows. Over-long names are refused
  // with their line, as in AddUser; a name listed twice gets one row (with
  // the webcam state of its last entry); members past kMaxRoomUsers and
  // names AddUser refuses are not added.
  int EnterRoom(const std::vector<RoomMember>& members);
  // An arrival (or a speaker without a row). An empty name and a name with a
  // control byte (IsListableName) are refused; a name of 33 or more
  // characters is refused with "*** Received a really long user name!!-->%s". A name in the room's ignored list is kept out. Unless
  // kArriveNoScreen is given, a name the screen keeps out goes to the ignored
  // list (leaving its row, if it had one). Otherwise a missing row is inserted with a fresh record (arrivedAt
  // now, onlineShownSince now with kArriveTimeKnown), and its arrival is
  // announced on the marquee ("%s is here!" for a buddy, "%s appears" with
  // kArriveAppears, else "%s arrives") when the flags hold a bit besides
  // kArriveWebcam and either kArriveInitial is absent or it is a buddy. New or
  // existing, the row's webcamUser and clientBits are set from kArriveWebcam
  // (1 and kBitYahooWebcam, else 0 and 0).
  AddResult AddUser(std::string_view name, unsigned arrivalFlags);
  // A departure (`leaving`: the row goes, and the name leaves the ignored list
  // too) or a user just ignored (not `leaving`: a row that existed moves to
  // the ignored list). True when a row was removed.
  bool RemoveUser(std::string_view name, bool leaving);
  // Every line of room text. `clientBits` are the client classification of
  // the line; nothing means activity only, and then a user without a row is
  // not added (with bits, such a user is added as "appears"). With
  // kBitCorvelle the address and port are stored and the bits replace all
  // but kBitYahooWebcam, plus kBitReachable for a usable address (non-
  // zero, not all ones, port non-zero, not 127.0.0.1 unless ownAddress is);
  // other bits are added, except kBitUnspecified alone once a marker bit is
  // set. lastActiveAt becomes now. False when the user has no row afterwards.
  bool NoteActivity(std::string_view name, std::optional<uint32_t> clientBits, uint32_t address = 0,
                    uint16_t port = 0);
  // Away state from the away handler: stored on the row (outside 0..11 it
  // counts as 10). False when the user has no row.
  bool SetAwayState(std::string_view name, int state);
  // Leaving the room (or the room directory's clearing): both lists empty.
  void Clear();

  // ---- Marks, counters and lookups -----------------------------------------

  // mode 0 reads markFlags; a positive mode stores `bits`; a negative mode
  // toggles them. Returns the flags afterwards (0 for an unknown user).
  uint32_t UserMarks(std::string_view name, int mode, uint32_t bits = 0);
  // The user menu's strikeout item: toggles kMarkStrikeout and resets
  // spamCount to 0. Returns the flags afterwards (0 for an unknown user).
  uint32_t ToggleStrikeout(std::string_view name);
  // The repeat test counted a repeated line: spamCount + 1, lastActiveAt =
  // `when`. At exactly 10 the user is struck out unless already struck out or
  // highlighted, a buddy or the user. True when this call struck the user out.
  bool NoteSpam(std::string_view name, uint32_t when);
  // The spam filter dropped a line of the user: filteredCount + 1.
  void CountFiltered(std::string_view name);

  std::optional<UserRecord> Record(std::string_view name) const;
  // arrivedAt of the user, 0 when unknown.
  uint32_t ArrivedAt(std::string_view name) const;
  bool Contains(std::string_view name) const;
  // The name is in the room's ignored list.
  bool IsKeptOut(std::string_view name) const;
  int Count() const;
  // The rows' names in list order; those that begin with `prefix` (A-Z folded).
  std::vector<std::string> Names() const;
  std::vector<std::string> NamesWithPrefix(std::string_view prefix) const;
  std::vector<std::string> KeptOutNames() const;
  UserListSnapshot Snapshot() const;

 private:
  struct Screening {
    bool buddy = false;
    bool keptOut = false;
  };
  Screening Screen(std::string_view name, unsigned flags) const;
  bool IsBuddy(std::string_view name) const;
  // With lock_ held: the row of `name` or rows_.size()'s insertion point.
  size_t LowerBound(std::string_view name) const;
  UserRow* FindRow(std::string_view name);
  const UserRow* FindRow(std::string_view name) const;
  bool InIgnored(std::string_view name) const;
  void AddIgnored(std::string_view name);
  void RemoveIgnored(std::string_view name);
  // With lock_ held: the row part of AddUser after screening. Appends the
  // marquee text to `announce` when the arrival is announced.
  AddResult AddRow(std::string_view name, unsigned flags, bool buddy, std::string* announce);
  bool Admits(std::string_view name);  // false for names AddUser refuses (with its line when over-long)
  void Changed() const;
  void TellMarquee(const std::string& text) const;

  mutable std::mutex lock_;
  std::vector<UserRow> rows_;
  std::vector<std::string> ignored_;  // sorted like rows_
  uint32_t entries_ = 0;
  UserListOptions options_;
  const BuddyList* buddies_ = nullptr;
  const UserScreen* screen_ = nullptr;
  ListNotices* notices_ = nullptr;
  std::shared_ptr<ListView> view_;
};

// The line that refuses an over-long name (the name cut to 200 characters).
std::string LongUserNameLine(std::string_view name);
