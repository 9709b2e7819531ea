#pragma once
// The lists and the room state of one chat window: the room's user list, the
// buddy list, the recent names, the name selected in the user list and where
// the user is. The chat client fills them from the chat stream (on the chat
// session thread); the window shows them (the user-list pane and the buddy
// window observe the lists through their ListView) and its commands read and
// change them. Every member is locked on its own, so any thread may use them.
//
// The user list asks the buddy list who is a buddy; both must outlive every
// chat client and view that uses them.
#include <mutex>
#include <string>
#include <string_view>

#include "protocol/chat_session.h"
#include "session/buddy_list.h"
#include "session/recent_names.h"
#include "session/room_state.h"
#include "session/user_list.h"

// The name selected in the user list ("" while none is).
class SelectedName {
 public:
  void Set(std::string_view name) {
    std::lock_guard<std::mutex> guard(lock_);
    name_.assign(name);
  }
  std::string Get() const {
    std::lock_guard<std::mutex> guard(lock_);
    return name_;
  }

 private:
  mutable std::mutex lock_;
  std::string name_;
};

struct ChatRoomModel {
  explicit ChatRoomModel(ChatSession& session) : room(session) { users.SetBuddies(&buddies); }
  ChatRoomModel(const ChatRoomModel&) = delete;
  ChatRoomModel& operator=(const ChatRoomModel&) = delete;
  ~ChatRoomModel() { users.SetBuddies(nullptr); }

  BuddyList buddies;
  UserList users;
  RecentNames recent;
  SelectedName selected;
  RoomState room;
};
