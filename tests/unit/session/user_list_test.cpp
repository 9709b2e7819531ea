/*
 * Tests UserList, a room's roster of user records kept sorted without case, plus a separate list
 * of names it keeps out. A buddy list, a screen, a notice recorder and a counting view are
 * attached to it. Adding names, entering a room and noting activity check each name's length and
 * the screen, announce arrivals on the marquee and report changes to the view. Records carry
 * arrival and activity times, client bits, marks, spam and away counters. The last test changes
 * the list from one thread while another takes snapshots.
 */
#include "session/user_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "session/buddy_list.h"
#include "tests/unit/session/list_recorders.h"

namespace {

// Keeps out the names it lists; illegal names only when they are no buddy's.
class ListScreen : public UserScreen {
 public:
  // KeepsOut is told whether the name is a buddy's. "ill$gal" passes only for buddies, so the
  // SetUp group that names it lets it in.
  bool KeepsOut(std::string_view name, bool buddy) const override {
    if (name == "ignored_one") return true;
    return name == "ill$gal" && !buddy;
  }
};

class UserListTest : public ::testing::Test {
 protected:
  // The collaborators are attached before any name is added. ownName lets the list recognise the
  // user's own row, which is never struck out and which snapshots carry. The group makes pal and
  // ill$gal buddies.
  void SetUp() override {
    users_.SetBuddies(&buddies_);
    users_.SetScreen(&screen_);
    users_.SetNotices(&notices_);
    users_.SetView(view_);
    UserListOptions options;
    options.ownName = "Me_Myself";
    users_.SetOptions(options);
    buddies_.AddAccountGroup("Friends:pal,ill$gal");
  }
  // Fails the test when the name has no row, and returns an empty record so the caller's checks go
  // on.
  UserRecord RecordOf(std::string_view name) const {
    auto record = users_.Record(name);
    EXPECT_TRUE(record) << name;
    return record.value_or(UserRecord{});
  }

  // Set changes the time that new records and activity are stamped with.
  ClockAt clock_{1000};
  BuddyList buddies_;  // no file
  ListScreen screen_;
  RecordedNotices notices_;
  // CountingView counts the list's change reports in changes.
  std::shared_ptr<CountingView> view_ = std::make_shared<CountingView>();
  UserList users_;
};

// Names of 1 to 32 characters are taken. A 33-character name is refused and reported once as a
// long-name line. The screen's name goes to the kept-out list, not the rows. A name already
// present in any case is Existing.
TEST_F(UserListTest, AddUserOutcomes) {
  struct Case {
    std::string name;
    unsigned flags;
    AddOutcome outcome;
  } cases[] = {
      {"", 1, AddOutcome::Refused},
      {std::string(32, 'a'), 1, AddOutcome::Added},
      {std::string(33, 'b'), 1, AddOutcome::Refused},
      {"ignored_one", 1, AddOutcome::KeptOut},
      {"ignored_one", 1 | kArriveNoScreen, AddOutcome::KeptOut},  // already in the ignored list
      {"ill$gal", 1, AddOutcome::Added},                           // a buddy's illegal name passes
      {"Zed", 1, AddOutcome::Added},
      {"zED", 1, AddOutcome::Existing},
  };
  for (const Case& c : cases) EXPECT_EQ(users_.AddUser(c.name, c.flags).outcome, c.outcome) << c.name;
  // Refused and kept-out names never reach the rows, which stay sorted.
  EXPECT_EQ(users_.Names(), (std::vector<std::string>{std::string(32, 'a'), "ill$gal", "Zed"}));
  EXPECT_EQ(users_.KeptOutNames(), std::vector<std::string>{"ignored_one"});
  EXPECT_EQ(notices_.Lines(), std::vector<std::string>{LongUserNameLine(std::string(33, 'b'))});
  EXPECT_EQ(LongUserNameLine("xyz"), "*** Received a really long user name!!-->xyz");
}

TEST_F(UserListTest, ScreenSkippedWithFlag8ButNotForNamesAlreadyKeptOut) {
  buddies_.Clear();
  // kArriveNoScreen skips the screen for a name not already kept out, so with the buddy group
  // cleared, ill$gal still enters.
  EXPECT_EQ(users_.AddUser("ill$gal", 1 | kArriveNoScreen).outcome, AddOutcome::Added);
  EXPECT_TRUE(users_.Contains("ill$gal"));
  // Screened again without the flag: the row moves to the ignored list.
  EXPECT_EQ(users_.AddUser("ill$gal", 1).outcome, AddOutcome::KeptOut);
  EXPECT_TRUE(users_.IsKeptOut("ILL$GAL"));
  EXPECT_FALSE(users_.Contains("ill$gal"));
  EXPECT_EQ(users_.Count(), 0);  // not counted in "%d Users"
}

TEST_F(UserListTest, RowsStaySortedWithoutRegardToCase) {
  for (const char* name : {"mike", "Alpha", "zulu", "_under", "Bravo", "alpha2"}) users_.AddUser(name, 1);
  // The sort folds letters only, so "_under" comes before every letter and "alpha2" follows
  // "Alpha" as the longer name.
  EXPECT_EQ(users_.Names(), (std::vector<std::string>{"_under", "Alpha", "alpha2", "Bravo", "mike", "zulu"}));
  // "charlie" lands at position 4, after Bravo and before mike, and AddUser returns that position
  // with the outcome.
  EXPECT_EQ(users_.AddUser("charlie", 1).position, 4);
  EXPECT_EQ(users_.NamesWithPrefix("AL"), (std::vector<std::string>{"Alpha", "alpha2"}));
  EXPECT_EQ(users_.NamesWithPrefix("q"), std::vector<std::string>{});
}

// kArriveTimeKnown alone gives "arrives" and with kArriveAppears gives "appears". A buddy gets "is
// here!". The initial room list and the webcam bit alone announce nothing unless the arrival is a
// buddy's.
TEST_F(UserListTest, ArrivalAnnouncements) {
  struct Case {
    const char* name;
    unsigned flags;
    const char* marquee;  // nullptr: not announced
  } cases[] = {
      {"a1", kArriveTimeKnown, "a1 arrives"},
      {"a2", kArriveTimeKnown | kArriveAppears, "a2 appears"},
      {"pal", kArriveTimeKnown, "pal is here!"},
      {"a3", kArriveWebcam, nullptr},  // no bit besides the webcam bit
      {"a4", kArriveInitial, nullptr},
      {"a5", kArriveInitial | kArriveBuddy, "a5 is here!"},
  };
  for (const Case& c : cases) {
    // Clearing lets each case add its name as new, since only new rows are announced.
    users_.Clear();
    size_t before = notices_.MarqueeTexts().size();
    users_.AddUser(c.name, c.flags);
    auto texts = notices_.MarqueeTexts();
    if (c.marquee) {
      ASSERT_EQ(texts.size(), before + 1) << c.name;
      EXPECT_EQ(texts.back(), c.marquee);
    } else {
      EXPECT_EQ(texts.size(), before) << c.name;
    }
  }
  size_t before = notices_.MarqueeTexts().size();
  users_.AddUser("a1", kArriveTimeKnown);
  users_.AddUser("a1", kArriveTimeKnown);  // an existing row is not announced again
  EXPECT_EQ(notices_.MarqueeTexts().size(), before + 1);
}

// The record takes the clock time on arrival. onlineShownSince stays 0 when kArriveTimeKnown is
// absent. A later arrival of the same name, in any case, resets the webcam state and client bits
// but keeps arrivedAt.
TEST_F(UserListTest, NewRecordAndWebcamState) {
  clock_.Set(5000);
  users_.AddUser("cam", kArriveTimeKnown | kArriveWebcam);
  UserRecord r = RecordOf("cam");
  EXPECT_EQ(r.arrivedAt, 5000u);
  EXPECT_EQ(r.onlineShownSince, 5000u);
  EXPECT_EQ(r.webcamUser, 1u);
  EXPECT_EQ(r.clientBits, kBitYahooWebcam);

  users_.AddUser("nocam", kArriveAppears);
  EXPECT_EQ(RecordOf("nocam").onlineShownSince, 0u);

  // A new arrival without the webcam bit renews the state of the existing row.
  clock_.Set(9000);
  users_.AddUser("CAM", kArriveTimeKnown);
  r = RecordOf("cam");
  EXPECT_EQ(r.webcamUser, 0u);
  EXPECT_EQ(r.clientBits, 0u);
  EXPECT_EQ(r.arrivedAt, 5000u);
  EXPECT_EQ(users_.ArrivedAt("cam"), 5000u);
  // ArrivedAt gives 0 for a name with no row.
  EXPECT_EQ(users_.ArrivedAt("nobody"), 0u);
}

// EnterRoom drops the old rows and kept-out names and skips empty and overlong names. It folds
// "PAL" into "pal", reports the view once and returns the row count: 3 here, for Me_Myself, pal
// and cam.
TEST_F(UserListTest, EnterRoomReplacesBothListsAndMarksBuddies) {
  users_.AddUser("old", kArriveInitial);
  users_.AddUser("ignored_one", 1);
  int changesBefore = view_->changes;
  std::vector<RoomMember> members = {
      {"Me_Myself", 0}, {"pal", 0}, {"cam", kArriveWebcam}, {"ignored_one", 0}, {std::string(40, 'x'), 0},
      {"", 0},          {"PAL", 0},
  };
  EXPECT_EQ(users_.EnterRoom(members), 3);
  EXPECT_EQ(view_->changes, changesBefore + 1);  // one report for the whole list
  EXPECT_EQ(users_.Names(), (std::vector<std::string>{"cam", "Me_Myself", "pal"}));
  EXPECT_EQ(users_.KeptOutNames(), std::vector<std::string>{"ignored_one"});
  EXPECT_EQ(RecordOf("cam").clientBits, kBitYahooWebcam);
  EXPECT_EQ(RecordOf("pal").onlineShownSince, 0u);  // the initial list's arrival time is unknown
  EXPECT_EQ(notices_.MarqueeTexts(), std::vector<std::string>{"pal is here!"});  // only buddies are announced
  EXPECT_EQ(notices_.Lines(), std::vector<std::string>{LongUserNameLine(std::string(40, 'x'))});
  auto snapshot = users_.Snapshot();
  EXPECT_EQ(snapshot.entries, 1u);
  EXPECT_EQ(snapshot.ownName, "Me_Myself");
  EXPECT_EQ(snapshot.rows.size(), 3u);
}

// A repeated name keeps one row, the later entry's webcam bit wins, and a repeated kept-out name
// is listed once.
TEST_F(UserListTest, EnterRoomTakesEachNameOnce) {
  users_.EnterRoom({{"dup", 0}, {"other", 0}, {"DUP", kArriveWebcam}, {"ignored_one", 0}, {"ignored_one", 0}});
  EXPECT_EQ(users_.Names(), (std::vector<std::string>{"dup", "other"}));
  EXPECT_EQ(RecordOf("dup").clientBits, kBitYahooWebcam);  // the last entry's webcam state
  EXPECT_EQ(users_.KeptOutNames(), std::vector<std::string>{"ignored_one"});
}

// Whatever a server sends, a room holds at most kMaxRoomUsers rows.
TEST_F(UserListTest, RoomsAreBounded) {
  std::vector<RoomMember> members;
  for (size_t i = 0; i < kMaxRoomUsers + 50; ++i) members.push_back({"m" + std::to_string(i), 0});
  // EnterRoom stops at kMaxRoomUsers and returns that count. AddUser and NoteActivity then refuse
  // new names until RemoveUser frees a row.
  EXPECT_EQ(users_.EnterRoom(members), static_cast<int>(kMaxRoomUsers));
  EXPECT_EQ(users_.AddUser("one_more", kArriveTimeKnown).outcome, AddOutcome::Refused);
  EXPECT_FALSE(users_.NoteActivity("another", kBitOther));
  EXPECT_TRUE(users_.RemoveUser("m1", true));
  EXPECT_EQ(users_.AddUser("one_more", kArriveTimeKnown).outcome, AddOutcome::Added);
  EXPECT_EQ(users_.Count(), static_cast<int>(kMaxRoomUsers));
}

// RemoveUser with true means leaving: the row goes and any kept-out entry is cleared. False moves
// an existing row to the kept-out list, so later arrivals are kept out. It returns false when the
// name has no row, even when it clears a kept-out entry.
TEST_F(UserListTest, RemoveUserLeavingOrIgnored) {
  users_.AddUser("stay", 1);
  users_.AddUser("goes", 1);
  users_.AddUser("ignored_one", 1);
  EXPECT_TRUE(users_.RemoveUser("GOES", true));
  EXPECT_FALSE(users_.Contains("goes"));
  EXPECT_FALSE(users_.IsKeptOut("goes"));

  EXPECT_TRUE(users_.RemoveUser("stay", false));  // just ignored: to the ignored list
  EXPECT_TRUE(users_.IsKeptOut("stay"));
  EXPECT_EQ(users_.AddUser("stay", 1).outcome, AddOutcome::KeptOut);

  EXPECT_FALSE(users_.RemoveUser("nobody", false));  // no row: not moved
  EXPECT_FALSE(users_.IsKeptOut("nobody"));
  EXPECT_FALSE(users_.RemoveUser("ignored_one", true));  // leaving clears the ignored entry
  EXPECT_FALSE(users_.IsKeptOut("ignored_one"));
  EXPECT_EQ(users_.Count(), 0);
}

// NoteActivity adds an unknown speaker only when bits are given, even zero, and announces it as
// "appears". Nullopt, kept-out and overlong names return false.
TEST_F(UserListTest, ActivityAddsSpeakersOnlyWithBits) {
  EXPECT_FALSE(users_.NoteActivity("silent", std::nullopt));
  EXPECT_FALSE(users_.Contains("silent"));
  EXPECT_TRUE(users_.NoteActivity("speaker", 0u));
  EXPECT_TRUE(users_.Contains("speaker"));
  EXPECT_EQ(notices_.MarqueeTexts(), std::vector<std::string>{"speaker appears"});
  EXPECT_FALSE(users_.NoteActivity("ignored_one", kBitOther));
  EXPECT_FALSE(users_.NoteActivity(std::string(33, 'q'), kBitOther));
  EXPECT_TRUE(notices_.Lines().empty());  // activity of a long name is not reported again
}

// Ordinary bits are ORed in. kBitUnspecified alone is ignored once the row has a bit. kBitCorvelle
// replaces every bit but the webcam bit and stores the address and port. kBitReachable is added
// only with a nonzero port and an address that is neither 0 nor all ones. A loopback address
// counts only when ownAddress is loopback too.
TEST_F(UserListTest, ActivityClientBits) {
  constexpr uint32_t kAddr = 0x0A0B0C0D, kLoop = 0x0100007F;
  struct Case {
    const char* what;
    uint32_t before;
    uint32_t bits;
    uint32_t address;
    uint16_t port;
    uint32_t ownAddress;
    uint32_t expected;
  } cases[] = {
      {"bits add", kBitQtChat, kBitYChat, 0, 0, 0, kBitQtChat | kBitYChat},
      {"unspecified alone after a marker", kBitQtChat, kBitUnspecified, 0, 0, 0, kBitQtChat},
      {"unspecified alone first", 0, kBitUnspecified, 0, 0, 0, kBitUnspecified},
      {"unspecified with another bit", kBitQtChat, kBitUnspecified | kBitCheeta, 0, 0, 0,
       kBitQtChat | kBitUnspecified | kBitCheeta},
      {"own tag replaces all but the webcam bit", kBitQtChat | kBitYahooWebcam | kBitOther,
       kBitCorvelle | 3, kAddr, 80, 0, kBitYahooWebcam | kBitCorvelle | 3 | kBitReachable},
      {"own tag without port", 0, kBitCorvelle | 1, kAddr, 0, 0, kBitCorvelle | 1},
      {"own tag with all-ones address", 0, kBitCorvelle, 0xFFFFFFFF, 80, 0, kBitCorvelle},
      {"own tag with zero address", 0, kBitCorvelle, 0, 80, 0, kBitCorvelle},
      {"loopback from elsewhere", 0, kBitCorvelle, kLoop, 80, kAddr, kBitCorvelle},
      {"loopback when we are loopback", 0, kBitCorvelle, kLoop, 80, kLoop, kBitCorvelle | kBitReachable},
      {"activity only keeps bits", kBitCheeta, 0, 0, 0, 0, kBitCheeta},
  };
  for (const Case& c : cases) {
    users_.Clear();
    UserListOptions options = users_.Options();
    options.ownAddress = c.ownAddress;
    users_.SetOptions(options);
    users_.AddUser("u", 1);
    // The first call sets the case's starting bits; the second is the call under test.
    users_.NoteActivity("u", c.before);
    users_.NoteActivity("u", c.bits, c.address, c.port);
    UserRecord r = RecordOf("u");
    EXPECT_EQ(r.clientBits, c.expected) << c.what;
    if (c.bits & kBitCorvelle) {
      EXPECT_EQ(r.address, c.address) << c.what;
      EXPECT_EQ(r.port, c.port) << c.what;
    }
  }
}

// The view is told only when something it draws changes. With clientId off, a new QtChat bit is
// not drawn but a Corvelle bit is. With clientId on, a new YChat bit repaints and a repeat does
// not. Once the idle time passes autoAwayMinutes, activity without bits repaints.
TEST_F(UserListTest, ActivityTimeAndRepaints) {
  users_.AddUser("u", 1);
  clock_.Set(2000);
  int changes = view_->changes;
  users_.NoteActivity("u", kBitQtChat);  // ClientID off: a new QtChat bit is not drawn
  EXPECT_EQ(view_->changes, changes);
  EXPECT_EQ(RecordOf("u").lastActiveAt, 2000u);
  users_.NoteActivity("u", kBitCorvelle);  // drawn without ClientID
  EXPECT_EQ(view_->changes, changes + 1);

  UserListOptions options = users_.Options();
  options.clientId = true;
  options.autoAwayMinutes = 1;
  users_.SetOptions(options);
  changes = view_->changes;
  users_.NoteActivity("u", kBitYChat);
  EXPECT_EQ(view_->changes, changes + 1);
  users_.NoteActivity("u", kBitYChat);  // no change
  EXPECT_EQ(view_->changes, changes + 1);
  clock_.Set(2000 + 60001);  // idle for more than a minute: the idle icon goes away
  users_.NoteActivity("u", std::nullopt);
  EXPECT_EQ(view_->changes, changes + 2);
}

// Mode 1 sets the marks to bits, -1 flips the given bits and 0 only reads. Each call returns the
// marks as they stand after it. The name is matched without case, and an unknown name gives 0.
TEST_F(UserListTest, MarksModes) {
  users_.AddUser("u", 1);
  struct Step {
    int mode;
    uint32_t bits;
    uint32_t expected;
  } steps[] = {
      {0, 0, 0},
      {1, kMarkHighlight, kMarkHighlight},
      {-1, kMarkStrikeout, kMarkHighlight | kMarkStrikeout},
      {-1, kMarkHighlight, kMarkStrikeout},
      {0, 99, kMarkStrikeout},
      {1, 0, 0},
  };
  for (const Step& s : steps) EXPECT_EQ(users_.UserMarks("U", s.mode, s.bits), s.expected);
  EXPECT_EQ(users_.UserMarks("nobody", 1, kMarkHighlight), 0u);
}

// ToggleStrikeout flips the strikeout mark and clears spamCount either way; an unknown name gives
// 0.
TEST_F(UserListTest, StrikeoutToggleResetsSpamCount) {
  users_.AddUser("u", 1);
  for (int i = 0; i < 3; ++i) users_.NoteSpam("u", 100);
  EXPECT_EQ(users_.ToggleStrikeout("u"), kMarkStrikeout);
  EXPECT_EQ(RecordOf("u").spamCount, 0u);
  users_.NoteSpam("u", 100);
  EXPECT_EQ(users_.ToggleStrikeout("u"), 0u);
  EXPECT_EQ(RecordOf("u").spamCount, 0u);
  EXPECT_EQ(users_.ToggleStrikeout("nobody"), 0u);
}

// Exactly one of the twelve repeats strikes out the row, and only for a name that is not a buddy,
// not the user's own name matched without case, not highlighted and not already struck. Every call
// counts and sets lastActiveAt to the time given.
TEST_F(UserListTest, TenthRepeatStrikesOutStrangersOnly) {
  struct Case {
    const char* name;
    uint32_t marks;
    bool struck;
  } cases[] = {
      {"stranger", 0, true},
      {"pal", 0, false},        // a buddy
      {"me_myself", 0, false},  // the user
      {"friend", kMarkHighlight, false},
      {"already", kMarkStrikeout, false},
  };
  for (const Case& c : cases) {
    users_.AddUser(c.name, 1);
    users_.UserMarks(c.name, 1, c.marks);
    int strikes = 0;
    // NoteSpam's result is added as 0 or 1, so strikes counts the calls that struck.
    for (int i = 1; i <= 12; ++i) strikes += users_.NoteSpam(c.name, 7000u + static_cast<uint32_t>(i));
    UserRecord r = RecordOf(c.name);
    EXPECT_EQ(strikes, c.struck ? 1 : 0) << c.name;
    EXPECT_EQ(r.spamCount, 12u) << c.name;
    EXPECT_EQ(r.lastActiveAt, 7012u) << c.name;
    EXPECT_EQ((r.markFlags & kMarkStrikeout) != 0, c.struck || (c.marks & kMarkStrikeout)) << c.name;
  }
  EXPECT_FALSE(users_.NoteSpam("nobody", 1));
}

TEST_F(UserListTest, AwayStatesAndFilteredCount) {
  users_.AddUser("u", 1);
  struct Case {
    int state;
    uint8_t stored;
  } cases[] = {{0, 0}, {1, 1}, {9, 9}, {11, 11}, {12, 10}, {-1, 10}, {255, 10}};
  for (const Case& c : cases) {
    EXPECT_TRUE(users_.SetAwayState("u", c.state));
    EXPECT_EQ(RecordOf("u").awayState, c.stored) << c.state;
  }
  EXPECT_FALSE(users_.SetAwayState("nobody", 1));
  // CountFiltered matches without case and ignores unknown names, so two of the three calls count.
  users_.CountFiltered("u");
  users_.CountFiltered("U");
  users_.CountFiltered("nobody");
  EXPECT_EQ(RecordOf("u").filteredCount, 2u);
}

// The session thread changes the list while the drawing thread copies it.
TEST_F(UserListTest, ConcurrentChangesAndSnapshots) {
  // done is atomic because the snapshot loop reads it while the session thread sets it.
  std::atomic<bool> done{false};
  std::thread session([&] {
    for (int i = 0; i < 2000; ++i) {
      std::string name = "user" + std::to_string(i % 50);
      users_.AddUser(name, 1);
      users_.NoteActivity(name, kBitOther);
      users_.SetAwayState(name, i % 12);
      // Removals every seventh step and a new room every 500th make rows vanish and be replaced
      // while snapshots run.
      if (i % 7 == 0) users_.RemoveUser(name, true);
      if (i % 500 == 0) users_.EnterRoom({{"a", 0}, {"b", 0}});
    }
    done = true;
  });
  // Every copy is whole and sorted, however the changes interleave with it
  // (the thread sanitizer build checks the locking itself).
  do {
    UserListSnapshot s = users_.Snapshot();
    // A strict NameLess between neighbours also shows that no name appears twice in a copy.
    for (size_t i = 1; i < s.rows.size(); ++i) ASSERT_TRUE(NameLess(s.rows[i - 1].name, s.rows[i].name));
  } while (!done);
  session.join();
}

}  // namespace
