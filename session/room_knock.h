#pragma once
// Knocking on a full room's door: the room is asked for again every
// kKnockPeriodMs until the user is in it or the knock is stopped. The
// window's knock timer drives it (Tick); the knock itself keeps only the room.
// Window thread only.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr unsigned kKnockPeriodMs = 5000;
// The longest room name a knock takes.
inline constexpr size_t kMaxKnockRoom = 64;

// True when `current` (the room the user is in) is the room `asked` names: the
// same text, or the same name when `asked` has no room number. Case-blind.
bool IsSameRoom(std::string_view asked, std::string_view current);

class RoomKnock {
 public:
  void Start(std::string room) { room_ = std::move(room); }
  void Stop() { room_.clear(); }
  bool Knocking() const { return !room_.empty(); }
  const std::string& Room() const { return room_; }

  enum class Step { Idle, Entered, Knock, Wait };
  // A tick of the knock timer: Entered (and the knock ends) once the user is
  // in the room, Knock when the room is to be asked for again (connected),
  // Wait while there is no connection, Idle when not knocking.
  Step Tick(std::string_view currentRoom, bool connected);

 private:
  std::string room_;
};
