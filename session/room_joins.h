#pragma once
// Every join of the program goes through here: the rooms the user asks for
// (the start room after each chat login, the Room button), the webcam
// uploader's silent re-entry, and the client's own way back to the wanted
// room after the server moved the user. A room asked for becomes the wanted
// room (RoomState::Want) before its join is sent on the window's chat
// connection, so its entry, the missing-authorisation question and a later
// rejoin all know it.
//
// Any thread may join; the lines go to the window's display.
#include <string_view>

#include "platform/post.h"
#include "session/room_state.h"

enum class JoinResult {
  Sent,
  NotConnected,  // the room is wanted; it is joined after the next chat login
  Failed,        // the join could not be sent ("*** Room Join Failed." was written)
};

class RoomJoins {
 public:
  // `room` must outlive the joins.
  RoomJoins(platform::Window window, RoomState& room) : window_(window), room_(room) {}

  // The user asks for `room`; `rejoinFlags` are carried into its entry's
  // mode (kRejoinKeepList for a silent re-entry that keeps the user list).
  JoinResult Join(std::string_view room, int rejoinFlags = 0);
  // The chat login completed: the wanted room (the start room unless the
  // user asked for another since) is asked for again and joined, or "(you
  // are not in any room)" is written when there is none; then the
  // weak-password warning follows when it applies.
  void JoinAfterLogin();
  // The client's own rejoin of the wanted room after a forced move, keeping
  // the user list: at most kMaxRejoins since the last entry or join of the
  // user, then "*** Stopped trying to join %s after %d attempts". True when
  // the join was sent.
  bool Rejoin();

 private:
  // Sends the join for `room` on the window's connection.
  bool Send(std::string_view room);

  platform::Window window_;
  RoomState& room_;
};
