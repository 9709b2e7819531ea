#pragma once
// A chat client writing into a memory display, with surroundings a test sets
// (hidden styles and users, the name column) and records (transcript), and a
// recorder of sounds and debug lines.
#include <mutex>
#include <string>
#include <vector>

#include "protocol/category_table.h"
#include "protocol/chat_session.h"
#include "session/chat_client.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/test_recorder.h"

class TestSurroundings : public ClientSurroundings {
 public:
  LineStyle hiddenStyle = LineStyle::Debug;
  std::vector<std::string> hiddenUsers;
  int nameColumn = 0;
  std::vector<std::string> transcript;  // "user : prefixtext"

  bool StyleShown(LineStyle style) override { return style != hiddenStyle; }
  int NameColumn() override { return nameColumn; }
  bool HidesUser(std::string_view user) override {
    for (const std::string& hidden : hiddenUsers)
      if (hidden == user) return true;
    return false;
  }
  void Transcript(std::string_view user, std::string_view prefix, std::string_view text) override {
    std::lock_guard<std::mutex> lock(lock_);
    transcript.push_back(std::string(user) + " : " + std::string(prefix) + std::string(text));
  }

  // The rooms joined (each pause before a retry as "pause"), and the join's
  // result.
  std::vector<std::string> joins;
  bool joinSent = true;
  bool moveNotice = true;
  bool SendJoin(platform::Window, std::string_view room) override {
    joins.push_back(std::string(room));
    return joinSent;
  }
  bool RoomMoveNotice() override { return moveNotice; }

 private:
  std::mutex lock_;
};

class SessionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ProgramChatSession().expectedRoomChanges = 0;
  }

  // The origin of an event of `category` with a payload of `length` bytes.
  static EventOrigin From(CategoryIndex category, size_t length = 40) { return EventOrigin{Category(category), length}; }

  TestRecorder recorder_;
  MemoryDisplay display_;
  TestSurroundings surroundings_;
  ChatClient client_{display_.Window(), surroundings_};
};
