/*
 * Tests BuddyList, which keeps a master list of buddy entries and a second list shown through a
 * presence filter. Each entry is a name key, a group value and presence flags. Every edit rewrites
 * C_buddy.INI in a temporary directory at once. Additions and removals are reported to a recording
 * service, outcomes to recorded notices, and list changes to a counting view. Load merges the file
 * into what account groups already supplied. A failed save goes through the platform's
 * retry/cancel question. Presence updates touch both lists. The last test drives presence from a
 * second thread while this one edits.
 */
#include "session/buddy_list.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ask.h"
#include "platform/files.h"
#include "session/buddy_file.h"
#include "session/buddy_presence.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/session/list_recorders.h"

namespace {

using Names = std::vector<std::string>;

// Each request is recorded as one readable line with its group, so tests compare the exact order
// of service calls.
class RecordedService : public BuddyService {
 public:
  void Add(std::string_view name, std::string_view group) override {
    calls.push_back("add " + std::string(name) + " to " + std::string(group));
  }
  void Remove(std::string_view name, std::string_view group) override {
    calls.push_back("remove " + std::string(name) + " from " + std::string(group));
  }
  Names calls;
};

class BuddyListTest : public ::testing::Test {
 protected:
  // The notice sink, the service and the view are wired up before any test step, so every change
  // made by a test reaches all three.
  void SetUp() override {
    buddies_.SetNotices(&notices_);
    buddies_.SetService(&service_);
    buddies_.AddView(view_);
  }
  Names MasterNames() const {
    Names names;
    for (const StringEntry& e : buddies_.Buddies()) names.push_back(e.key);
    return names;
  }
  std::string FileText() const { return dir_.Read("C_buddy.INI"); }

  TempDir dir_;
  RecordedNotices notices_;
  RecordedService service_;
  std::shared_ptr<CountingView> view_ = std::make_shared<CountingView>();
  // Declared after `dir_`, since members initialise in declaration order and the file path comes
  // from the temporary directory.
  BuddyList buddies_{dir_.File("C_buddy.INI")};
};

TEST_F(BuddyListTest, AddSavesAndAsksTheService) {
  // Names compare without case, so "PAL" is refused as already present, yet the service still
  // receives an add for it. The quiet flag skips the service call and posts a local-only notice
  // instead. Names of 32 characters pass, while 33 characters, empty names and names with line
  // breaks are refused.
  EXPECT_EQ(buddies_.AddBuddy("pal", false), BuddyAdd::Added);
  EXPECT_EQ(buddies_.AddBuddy("PAL", false), BuddyAdd::AlreadyBuddy);
  EXPECT_EQ(buddies_.AddBuddy("quiet", true), BuddyAdd::Added);
  EXPECT_EQ(buddies_.AddBuddy(std::string(33, 'x'), false), BuddyAdd::Refused);
  EXPECT_EQ(buddies_.AddBuddy("", false), BuddyAdd::Refused);
  EXPECT_EQ(buddies_.AddBuddy("new\r\nline", false), BuddyAdd::Refused);
  EXPECT_EQ(buddies_.AddBuddy(std::string(32, 'y'), false), BuddyAdd::Added);

  EXPECT_EQ(service_.calls, (Names{"add pal to Corvelle", "add PAL to Corvelle", "add " + std::string(32, 'y') +
                                                                                     " to Corvelle"}));
  EXPECT_EQ(notices_.Lines(), Names{"Adding buddy 'quiet' only to local"});
  // The file holds each accepted name once, in the order added. Both buddies added here carry the
  // group value "-local-" and no presence flags.
  EXPECT_EQ(FileText(), "[buddy]\r\n0=pal\r\n1=quiet\r\n2=" + std::string(32, 'y') + "\r\n\r\n");
  ASSERT_TRUE(buddies_.Find("Pal"));
  EXPECT_EQ(buddies_.Find("Pal")->value, "-local-");
  EXPECT_EQ(buddies_.Find("Pal")->flags, 0u);
  EXPECT_TRUE(buddies_.IsBuddy("QUIET"));
  EXPECT_FALSE(buddies_.IsBuddy("qui"));
}

TEST_F(BuddyListTest, DeleteTellsTheServiceOnlyForServiceBuddies) {
  // An account group brings `svc` in under "Friends". Delete sends a removal only for that entry,
  // not for the "-local-" one. A second delete returns false, and afterwards both lists and the
  // file are empty apart from the header.
  buddies_.AddAccountGroup("Friends:svc");
  buddies_.AddBuddy("loc", true);
  service_.calls.clear();
  EXPECT_TRUE(buddies_.DeleteBuddy("LOC"));
  EXPECT_TRUE(service_.calls.empty());  // a "-local-" buddy: nothing is sent
  EXPECT_TRUE(buddies_.DeleteBuddy("svc"));
  EXPECT_EQ(service_.calls, Names{"remove svc from Friends"});
  EXPECT_FALSE(buddies_.DeleteBuddy("svc"));
  EXPECT_FALSE(buddies_.IsBuddy("SVC"));
  EXPECT_TRUE(MasterNames().empty());
  EXPECT_TRUE(buddies_.Shown().empty());
  EXPECT_EQ(FileText(), "[buddy]\r\n\r\n");
}

TEST_F(BuddyListTest, LoadMergesOnce) {
  // The file names `pal`, which the account group already supplied as "PAL". Load adds only alice
  // and bob, and the existing entry keeps its spelling and its "Friends" group.
  dir_.Write("C_buddy.INI", "[buddy]\r\n0=alice\r\n1=pal\r\n2=bob\r\n\r\n");
  buddies_.AddAccountGroup("Friends:PAL");
  BuddyLoad load = buddies_.Load();
  EXPECT_TRUE(load.read);
  EXPECT_EQ(load.added, 2);
  EXPECT_FALSE(load.cut);
  EXPECT_EQ(MasterNames(), (Names{"PAL", "alice", "bob"}));
  EXPECT_EQ(buddies_.Find("alice")->value, "-local-");
  EXPECT_EQ(buddies_.Find("pal")->value, "Friends");

  // This is a second list on the same file. Its first EnsureLoaded reads the file; the second does
  // nothing, so the rewritten file's `zed` never appears while `bob` remains.
  BuddyList other(dir_.File("C_buddy.INI"));
  other.EnsureLoaded();
  other.DeleteBuddy("alice");
  dir_.Write("C_buddy.INI", "[buddy]\r\n0=zed\r\n");
  other.EnsureLoaded();  // loaded already: the file is not read again
  EXPECT_FALSE(other.IsBuddy("zed"));
  EXPECT_TRUE(other.IsBuddy("bob"));
}

TEST_F(BuddyListTest, UnreadableFilesLeaveTheListAlone) {
  buddies_.AddBuddy("keep", true);
  // A header in another case, an empty file, a byte-order mark before the header, and leading junk
  // are all rejected. Each leaves `read` false and the existing entry untouched.
  for (const char* text : {"[BUDDY]\r\n0=x\r\n", "", "\xEF\xBB\xBF[buddy]\r\n0=x\r\n", "garbage\0[buddy]"}) {
    dir_.Write("C_buddy.INI", text);
    BuddyLoad load = buddies_.Load();
    EXPECT_FALSE(load.read) << text;
    EXPECT_EQ(MasterNames(), Names{"keep"});
  }
  BuddyList missing(dir_.File("none_buddy.INI"));
  EXPECT_FALSE(missing.Load().read);
}

TEST_F(BuddyListTest, HugeFileIsKeptBesideAndReadInPart) {
  Names names;
  for (size_t i = 0; i < kMaxBuddies + 3; ++i) names.push_back("buddy" + std::to_string(i));
  std::string text = FormatBuddyFile(names);
  dir_.Write("C_buddy.INI", text);
  // An oversized file is read up to kMaxBuddies and flagged as cut. Its full text is copied to
  // C_buddy.INI.bak before any save can overwrite it, and a single notice names that copy.
  BuddyLoad load = buddies_.Load();
  EXPECT_TRUE(load.cut);
  EXPECT_EQ(load.added, static_cast<int>(kMaxBuddies));
  EXPECT_EQ(dir_.Read("C_buddy.INI.bak"), text);  // the whole file survives the next save
  ASSERT_EQ(notices_.Lines().size(), 1u);
  EXPECT_NE(notices_.Lines()[0].find("C_buddy.INI.bak"), std::string::npos);
  // A full list refuses more buddies with the list's message.
  EXPECT_FALSE(buddies_.Presence("one_more", 1, kPresenceChat | kPresenceMessenger));
  EXPECT_EQ(notices_.Lines().back(), "*** Error adding to buddylist");
  EXPECT_EQ(buddies_.AddBuddy("one_more", true), BuddyAdd::Refused);
}

TEST_F(BuddyListTest, FailedSaveKeepsTheOldFile) {
  buddies_.AddBuddy("first", true);
  std::string before = FileText();
  // The new file cannot replace the old one.
  platform::SetFileReplaceCheck([](const std::string&) { return false; });
  ScriptedAnswers answers({platform::Answer::Cancel});
  buddies_.AddBuddy("second", true);
  platform::SetFileReplaceCheck(nullptr);
  EXPECT_EQ(FileText(), before);
  ASSERT_EQ(answers.Questions().size(), 1u);
  platform::Question q = answers.Questions()[0];
  EXPECT_EQ(q.style & 0xF, static_cast<unsigned>(platform::kAskRetryCancel));
  EXPECT_NE(q.text.find("[Error "), std::string::npos);
  EXPECT_NE(q.text.find(dir_.File("C_buddy.INI")), std::string::npos);
  EXPECT_TRUE(buddies_.IsBuddy("second"));  // the list itself keeps the change
}

TEST_F(BuddyListTest, RetryWritesOnceTheWayIsFree) {
  // The answerer removes the hook before answering Retry, so the second attempt writes the file
  // after exactly one question.
  platform::SetFileReplaceCheck([](const std::string&) { return false; });
  int asked = 0;
  platform::SetAnswerer([&](const platform::Question&) {
    ++asked;
    platform::SetFileReplaceCheck(nullptr);
    return platform::Answer::Retry;
  });
  buddies_.AddBuddy("pal", true);
  platform::SetAnswerer(nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FileText(), "[buddy]\r\n0=pal\r\n\r\n");
}

TEST_F(BuddyListTest, PresenceUpdatesBothLists) {
  buddies_.AddBuddy("pal", true);
  // kShowChat lists only buddies with chat presence. Presence mode 1 sets the given bits and mode
  // 0 clears them, matching the name without case, and the shown list follows at once.
  buddies_.SetShowMode(kShowChat);
  EXPECT_TRUE(buddies_.Shown().empty());
  EXPECT_TRUE(buddies_.Presence("pal", 1, kPresenceChat | kPresenceMessenger));
  ASSERT_EQ(buddies_.Shown().size(), 1u);
  EXPECT_EQ(buddies_.Shown()[0].flags, kPresenceChat | kPresenceMessenger);
  EXPECT_TRUE(buddies_.Presence("PAL", 0, kPresenceChat | kPresenceMessenger));
  EXPECT_TRUE(buddies_.Shown().empty());
  EXPECT_EQ(buddies_.Find("pal")->flags, 0u);

  // An unknown buddy is appended without a group.
  EXPECT_TRUE(buddies_.Presence("stranger", 2, kPresencePager | kPresenceMessenger));
  EXPECT_EQ(buddies_.Find("stranger")->value, "");
  EXPECT_EQ(buddies_.Find("stranger")->flags, kPresencePager | kPresenceMessenger);
  EXPECT_FALSE(buddies_.Presence(std::string(33, 'z'), 1, kPresenceChat));
  EXPECT_EQ(notices_.Lines().back(), "*** Error adding to buddylist");
}

TEST_F(BuddyListTest, ShowModeRefilters) {
  // One group brings three buddies, and two of them get presence. Each mode re-filters the shown
  // list immediately, in master order, and ShowMode reports the mode back. Mode 0 shows nobody,
  // and kShowOffline shows only the buddy without presence.
  buddies_.AddAccountGroup("G:chat1,pager1,idle1");
  buddies_.Presence("chat1", 1, kPresenceChat | kPresenceMessenger);
  buddies_.Presence("pager1", 1, kPresencePager | kPresenceMessenger);
  struct Case {
    int mode;
    Names shown;
  } cases[] = {
      {kDefaultShowBuddyMode, {"chat1", "pager1", "idle1"}},
      {0, {}},
      {kShowOffline, {"idle1"}},
      {kShowChat | kShowPager, {"chat1", "pager1"}},
  };
  for (const Case& c : cases) {
    buddies_.SetShowMode(c.mode);
    EXPECT_EQ(buddies_.ShownNames(), c.shown) << c.mode;
    EXPECT_EQ(buddies_.ShowMode(), c.mode);
  }
}

TEST_F(BuddyListTest, AccountGroupsAtLogin) {
  buddies_.AddBuddy("mine", true);
  // Three names are added. The empty item, the existing "mine" (matched without case) and the
  // 33-character name are skipped. Text without a colon, or with nothing after it, adds none.
  // Added buddies get the group name and kPresenceMessenger, while the earlier local entry keeps
  // "-local-".
  EXPECT_EQ(buddies_.AddAccountGroup("Friends:a,b,,MINE," + std::string(33, 'l') + ",c"), 3);
  EXPECT_EQ(buddies_.AddAccountGroup("no colon here"), 0);
  EXPECT_EQ(buddies_.AddAccountGroup("Empty:"), 0);
  EXPECT_EQ(MasterNames(), (Names{"mine", "a", "b", "c"}));
  EXPECT_EQ(buddies_.Find("b")->value, "Friends");
  EXPECT_EQ(buddies_.Find("b")->flags, kPresenceMessenger);
  EXPECT_EQ(buddies_.Find("mine")->value, "-local-");
  EXPECT_EQ(buddies_.NamesWithPrefix("M"), Names{"mine"});
  // Clear counts as a single change for the view. After RemoveView, further edits no longer reach
  // it.
  int changes = view_->changes;
  buddies_.Clear();
  EXPECT_TRUE(MasterNames().empty());
  EXPECT_EQ(view_->changes, changes + 1);
  buddies_.RemoveView(view_.get());
  buddies_.AddBuddy("x", true);
  EXPECT_EQ(view_->changes, changes + 1);
}

TEST(BuddyFormPaths, NamesAreEncoded) {
  // The add path carries the group "Corvelle". In both paths, spaces become '+' and '&' becomes
  // %26.
  EXPECT_EQ(AddBuddyFormPath("pal_1"), "/config/set_buddygrp?.src=&.bg=Corvelle&.bdl=pal_1&.add=+Add+Friend&.done=");
  EXPECT_EQ(DeleteBuddyFormPath("My Friends", "a&b"),
            "/config/set_buddygrp?.done=&.cmd=d&.src=&.bg=My+Friends&.bdl=a%26b&confirm=1");
}

// Presence from the session thread while the window thread reads and the
// user adds and deletes.
TEST_F(BuddyListTest, ConcurrentPresenceAndEdits) {
  // This thread cycles 40 names through presence modes 0, 1 and 2. Meanwhile the main thread adds
  // a user, reads the shown list and deletes the previous user. In the end, b0 exists because
  // Presence appended it, and u49, the last added, was never deleted.
  std::thread session([&] {
    for (int i = 0; i < 3000; ++i)
      buddies_.Presence("b" + std::to_string(i % 40), i % 3, kPresenceChat | kPresenceMessenger);
  });
  for (int i = 0; i < 50; ++i) {
    buddies_.AddBuddy("u" + std::to_string(i), true);
    for (const StringEntry& e : buddies_.Shown()) ASSERT_FALSE(e.key.empty());
    if (i % 2) buddies_.DeleteBuddy("u" + std::to_string(i - 1));
  }
  session.join();
  EXPECT_TRUE(buddies_.IsBuddy("b0"));
  EXPECT_TRUE(buddies_.IsBuddy("u49"));
}

}  // namespace
