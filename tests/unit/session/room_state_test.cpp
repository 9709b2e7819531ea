// The room bookkeeping: entries against the expected room changes, the
// current, previous and wanted rooms, the rejoin budget and the one question.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/shared_settings.h"
#include "protocol/chat_session.h"
#include "session/room_state.h"
#include "tests/support/app_fixture.h"

namespace {

class RoomStateTest : public AppTest {
 protected:
  RoomEntryResult Enter(std::string_view room, std::string category = "1600043") {
    return state_.Enter(room, RoomDetails{category, "7", "", "", "title"});
  }
  ChatSession session_;
  RoomState state_{session_};
};

TEST_F(RoomStateTest, EntriesUseTheExpectedChangesAndMoveTheRooms) {
  const struct {
    const char* name;
    std::string room;
    int expected;
    bool accepted;
    bool bogus;
    int expectedAfter;
  } rows[] = {
      {"asked for", "Linux:1", 1, true, false, 0},
      {"two asked, one entry", "Linux:2", 2, true, false, 1},
      {"not asked for", "Linux:3", 0, true, true, 0},
      {"empty name", "", 1, false, false, 1},
      {"63 characters", std::string(63, 'r'), 1, true, false, 0},
      {"64 characters", std::string(64, 'r'), 1, false, false, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetCurrentRoom("Before");
    session_.expectedRoomChanges = row.expected;
    const RoomEntryResult result = Enter(row.room);
    EXPECT_EQ(result.accepted, row.accepted);
    EXPECT_EQ(result.bogus, row.bogus);
    EXPECT_EQ(session_.expectedRoomChanges.load(), row.expectedAfter);
    EXPECT_EQ(CurrentRoom(), row.accepted ? row.room : "Before");
  }
}

// The room an entry leaves is read and replaced in one step: entries from two
// threads (or an entry and another store of the current room) never both
// leave the same room, and none loses the room it left.
TEST_F(RoomStateTest, EntriesFromTwoThreadsLeaveEachRoomOnce) {
  constexpr int kEntries = 20000;
  session_.expectedRoomChanges = 2 * kEntries + 1;
  ASSERT_TRUE(Enter("Start").accepted);
  std::vector<std::string> left[2];
  auto enterAll = [&](int side) {
    for (int i = 0; i < kEntries; ++i) left[side].push_back(Enter((side ? "b" : "a") + std::to_string(i)).left);
  };
  std::thread other(enterAll, 1);
  enterAll(0);
  other.join();
  std::multiset<std::string> all(left[0].begin(), left[0].end());
  all.insert(left[1].begin(), left[1].end());
  all.insert(CurrentRoom());  // the last room entered, left by nobody
  std::set<std::string> distinct(all.begin(), all.end());
  EXPECT_EQ(distinct.size(), all.size()) << "two entries left the same room";
  EXPECT_EQ(all.count("Start"), 1u);
  EXPECT_EQ(all.count(""), 0u);
}

TEST_F(RoomStateTest, KeepsPreviousAndWantedRoomsAndTheDetails) {
  SetCurrentRoom("Chat Central");
  EXPECT_EQ(state_.Wanted(), "Chat Central");  // the last room, until the user asks
  EXPECT_FALSE(state_.InRoom());
  Enter("Linux:1");
  EXPECT_EQ(state_.Previous(), "");  // not in a room before
  EXPECT_EQ(state_.Wanted(), "Linux:1");
  EXPECT_TRUE(state_.Authorised());
  EXPECT_EQ(session_.roomCategory(), "1600043");
  state_.Want("Perl::12345");
  Enter("Perl:1", "99");
  EXPECT_EQ(state_.Previous(), "Linux:1");
  EXPECT_EQ(CurrentRoom(), "Perl:1");
  EXPECT_EQ(state_.Wanted(), "Perl::12345");
  EXPECT_EQ(state_.Details().category, "99");
  EXPECT_EQ(state_.Details().title, "title");
  EXPECT_NE(state_.EnteredAt(), 0u);
  state_.SessionEnded();
  EXPECT_FALSE(state_.InRoom());
  EXPECT_FALSE(state_.Authorised());
  EXPECT_EQ(CurrentRoom(), "Perl:1");  // for the join after the next login
}

TEST_F(RoomStateTest, RejoinsAreBoundedUntilAnEntryOrTheUsersJoin) {
  for (int i = 0; i < kMaxRejoins; ++i) EXPECT_TRUE(state_.SpendRejoin()) << i;
  EXPECT_FALSE(state_.SpendRejoin());
  state_.Want("Linux:1");
  EXPECT_TRUE(state_.SpendRejoin());
  for (int i = 1; i < kMaxRejoins; ++i) state_.SpendRejoin();
  EXPECT_FALSE(state_.SpendRejoin());
  Enter("Linux:1");
  EXPECT_TRUE(state_.SpendRejoin());
}

TEST_F(RoomStateTest, RejoinFlagsAreTakenOnce) {
  state_.AddRejoinFlags(kRejoinKeepList);
  state_.AddRejoinFlags(kRejoinRefresh);
  EXPECT_EQ(state_.TakeRejoinFlags(), kRejoinKeepList | kRejoinRefresh);
  EXPECT_EQ(state_.TakeRejoinFlags(), 0);
}

TEST_F(RoomStateTest, TheQuestionIsOnlyForTheEntryTheUserAskedFor) {
  const struct {
    const char* name;
    const char* wanted;  // nullptr: the user asked for nothing
    int expected;
    const char* room;
    bool asks;
  } rows[] = {
      {"the wanted room", "Linux:1", 1, "Linux:1", true},
      {"the wanted room in other case", "linux:1::1600326591", 1, "LINUX:1", true},
      {"another room crossing the join", "Linux:1", 1, "Perl:1", false},
      {"nothing expected", "Linux:1", 0, "Linux:1", false},
      {"nothing asked", nullptr, 1, "Linux:1", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ChatSession session;
    RoomState state(session);
    SetCurrentRoom("Linux:1");
    if (row.wanted) state.Want(row.wanted);
    session.expectedRoomChanges = row.expected;
    EXPECT_EQ(state.ClaimQuestion(row.room), row.asks);
    EXPECT_FALSE(state.ClaimQuestion(row.room));  // never twice for one entry
  }
  // The join after the login is the user's own.
  state_.SessionStarting();
  session_.expectedRoomChanges = 1;
  SetCurrentRoom("Chat Central");
  EXPECT_TRUE(state_.ClaimQuestion("Chat Central"));
}

TEST_F(RoomStateTest, SameRoomComparesTheNameBeforeTheSpace) {
  EXPECT_TRUE(RoomState::SameRoom("Linux:1", "linux:1"));
  EXPECT_TRUE(RoomState::SameRoom("Linux:1::123", "LINUX:1"));
  EXPECT_FALSE(RoomState::SameRoom("Linux:1", "Linux:2"));
  EXPECT_TRUE(RoomState::SameRoom("Linux:2", "linux"));  // the lobby the server chose
  EXPECT_FALSE(RoomState::SameRoom("Linux", "Linux:2"));
  EXPECT_FALSE(RoomState::SameRoom("Linuxer:1", "Linux"));
  EXPECT_FALSE(RoomState::SameRoom("", "Linux"));
  EXPECT_TRUE(RoomState::SameRoom("", ""));
}

}  // namespace
