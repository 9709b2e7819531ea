/*
 * Tests how `ChatFilters` handles ignored users on top of the fixture's recorded answers, notices,
 * user list, clock and storage. The tests cover manual and automatic ignores, undoing the last
 * automatic ignore, and keeping ignores across a reload until they expire. They also cover
 * refusing to save over an external file that could not be read, removing every ignore, refusing
 * names with control bytes, and use from two threads at once. Several tests build a second
 * `ChatFilters` on the same storage and load from it, which stands in for a restart. The last test
 * checks `ImportIgnoreNames` on its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "session/ignore_import.h"
#include "tests/unit/session/filters_fixture.h"

namespace {

// Ignoring "ME_MYSELF" adds nothing and plays no sound. It asks exactly one question, with the
// `kOwnSpamRules` text. An empty name is also refused, and returns 0.
TEST_F(FiltersTest, IgnoringOneselfOnlyShowsTheSpamRules) {
  Configure(nullptr);
  EXPECT_EQ(filters_->IgnoreUser("ME_MYSELF", 3, kIgnoreReport | kIgnoreAutomatic), 0);
  ASSERT_EQ(answers_.Questions().size(), 1u);
  EXPECT_EQ(answers_.Questions()[0].text, kOwnSpamRules);
  EXPECT_EQ(filters_->Ignores().Size(), 0u);
  EXPECT_TRUE(notices_.sounds.empty());
  EXPECT_EQ(filters_->IgnoreUser("", 3, kIgnoreReport), 0);
  EXPECT_EQ(filters_->Ignores().Size(), 0u);
}

// For each case the test clears the recorded lines and iday text first, so only that call's output
// is checked.
TEST_F(FiltersTest, ManualIgnoresReportTheirDuration) {
  Configure(nullptr);
  EnterRoom({"present", "other"});
  struct Case {
    const char* name;
    int days;
    int how;
    const char* line;  // nullptr: no line
    const char* iday;
  };
  // 0 days means "this session only" and 1 day uses the singular. `kIgnoreQuiet` writes no line
  // and leaves iday empty, but it still ignores the user and removes them from the room.
  const Case cases[] = {
      {"present", 7, kIgnoreReport | kIgnoreMacro, "present will be ignored for 7 days.", "7 days."},
      {"absent", 1, kIgnoreReport | kIgnoreMacro, "absent will be ignored for 1 day.", "1 day."},
      {"fleeting", 0, kIgnoreReport, "fleeting will be ignored for this session only.", "this session only."},
      {"other", 2, kIgnoreQuiet, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices_.lines.clear();
    notices_.iday.clear();
    EXPECT_EQ(filters_->IgnoreUser(c.name, c.days, c.how), 0);
    EXPECT_TRUE(filters_->Ignores().Contains(c.name));
    EXPECT_EQ(notices_.lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_EQ(notices_.iday, c.iday);
    EXPECT_FALSE(users_.Contains(c.name));
  }
  // "absent" also carries `kIgnoreMacro`, yet only "present" runs the macro. The macro runs only
  // for a user who is in the room.
  EXPECT_EQ(notices_.macros, std::vector<std::string>{"present"});
  // Every one of the four ignores plays a sound, the quiet one included.
  EXPECT_EQ(notices_.sounds.size(), 4u);
  EXPECT_EQ(notices_.ignoreCount, 4u);
  EXPECT_TRUE(filters_->Ignores().Changed());
  // A name already ignored is left as it is.
  EXPECT_EQ(filters_->IgnoreUser("PRESENT", 99, kIgnoreReport | kIgnoreAutomatic), 0);
  // Ignoring the name again in different case leaves the first expiry unchanged: now plus 7 days,
  // not 99 days.
  EXPECT_EQ(filters_->Ignores().Entries()[0].expiry, static_cast<uint32_t>(clock_.unixSeconds + 7 * 86400));
}

TEST_F(FiltersTest, UnignoringBringsUsersBack) {
  Configure(nullptr);
  EnterRoom({"victim", "bad name"});
  filters_->IgnoreUser("victim", 1, kIgnoreReport);
  EXPECT_TRUE(users_.IsKeptOut("victim"));
  // The result is a set of bits. "victim" is taken out of the ignore list and brought back to the
  // room, so both bits are set.
  EXPECT_EQ(filters_->UnignoreUser("VICTIM"), kUnignoredList | kUnignoredRoom);
  EXPECT_TRUE(users_.Contains("victim"));
  EXPECT_FALSE(filters_->HidesUser("victim"));
  // "bad name" was kept out of the room but never on the ignore list, so unignoring only brings it
  // back to the room.
  EXPECT_EQ(filters_->UnignoreUser("bad name"), kUnignoredRoom);
  EXPECT_TRUE(users_.Contains("bad name"));
  EXPECT_EQ(filters_->UnignoreUser("nobody"), 0);
  EXPECT_EQ(notices_.ignoreCount, 0u);
}

TEST_F(FiltersTest, WhyAndOopsUndoTheLastAutoIgnore) {
  Configure(nullptr);
  // Before any automatic ignore, `WhyText` has no value and `Oops` returns `kNoAutoIgnoreYet`.
  EXPECT_FALSE(filters_->WhyText());
  EXPECT_EQ(filters_->Oops(), kNoAutoIgnoreYet);
  EnterRoom({});
  Arrive("lurer");
  ASSERT_EQ(filters_->FilterLine("lurer", "click my pics"), FilterVerdict::AutoIgnored);
  EXPECT_EQ(*filters_->WhyText(), "lurer was ignored for saying: click my pics");
  // The first `Oops` takes the last automatic ignore back out of the list and returns the user to
  // the room.
  EXPECT_EQ(filters_->Oops(), "lurer was yanked back from iggyland.");
  EXPECT_FALSE(filters_->Ignores().Contains("lurer"));
  EXPECT_TRUE(users_.Contains("lurer"));
  // A second `Oops` does not undo anything again. It answers that the user is lost, and also
  // writes that answer as a system line.
  EXPECT_EQ(filters_->Oops(), "lurer is lost in iggyland.");
  EXPECT_EQ(notices_.lines.back(), "lurer is lost in iggyland.");
}

TEST_F(FiltersTest, IgnoresSurviveARestartUntilTheyExpire) {
  Configure(nullptr);
  filters_->IgnoreUser("week", 7, kIgnoreReport);
  // A 0-day ignore hides the user for this session but is not loaded after a restart.
  filters_->IgnoreUser("session", 0, kIgnoreReport);
  EXPECT_TRUE(filters_->HidesUser("session"));
  ASSERT_TRUE(filters_->SaveIgnores());
  EXPECT_FALSE(filters_->Ignores().Changed());

  ChatFilters restarted(*storage_);
  restarted.LoadIgnores(clock_.unixSeconds + 1);
  EXPECT_TRUE(restarted.HidesUser("week"));
  EXPECT_FALSE(restarted.HidesUser("session"));
  ChatFilters weekLater(*storage_);
  // Loading at exactly 7 days later drops the week-long ignore, because an expiry equal to now
  // counts as past.
  weekLater.LoadIgnores(clock_.unixSeconds + 7 * 86400);
  EXPECT_EQ(weekLater.Ignores().Size(), 0u);
}

// An external file that could not be read at start-up is never replaced:
// saving is refused, said once, and the file keeps its ignores.
TEST_F(FiltersTest, AnUnreadableIgnoreFileIsNotSavedOver) {
  Configure(nullptr);
  WriteIni("[Ignore]\r\nexternal=1\r\n");
  const std::string damaged = "0=kept,0xffffffff\r\n1=also,0xffffffff\r\n";  // its header was lost
  ASSERT_TRUE(platform::WriteFileAtomic(storage_->ExternalPath(), damaged));
  // The damaged file has no header, so the load marks saving as refused.
  filters_->LoadIgnores(clock_.unixSeconds);
  EXPECT_TRUE(filters_->RefusesSaving());
  // With nothing changed, the save succeeds without writing and without asking anything.
  EXPECT_TRUE(filters_->SaveIgnores()) << "nothing changed, nothing to say";
  EXPECT_TRUE(answers_.Questions().empty());
  filters_->IgnoreUser("newcomer", 3, kIgnoreReport);
  // Once the list has changed, every save fails, and `RemoveAllIgnores`, which saves too, also
  // fails. Across these three failures the user is told only once.
  EXPECT_FALSE(filters_->SaveIgnores());
  EXPECT_FALSE(filters_->SaveIgnores());
  filters_->RemoveAllIgnores();
  ASSERT_EQ(answers_.Questions().size(), 1u) << "told once";
  EXPECT_EQ(answers_.Questions()[0].text, kIgnoreFileKept + storage_->ExternalPath());
  // The damaged file is still exactly as it was.
  EXPECT_EQ(platform::ReadWholeFile(storage_->ExternalPath()), damaged);
  EXPECT_TRUE(filters_->Ignores().Changed()) << "the change is still wanted";

  // Once the file is readable again, a restart loads and saves as usual.
  ASSERT_TRUE(platform::WriteFileAtomic(storage_->ExternalPath(), "[Ignore]\r\n" + damaged));
  // After the header is put back, a restart loads the 2 entries normally, saving is allowed again,
  // and the added name brings the count to 3.
  ChatFilters restarted(*storage_);
  restarted.LoadIgnores(clock_.unixSeconds);
  EXPECT_FALSE(restarted.RefusesSaving());
  EXPECT_EQ(restarted.Ignores().Size(), 2u);
  restarted.IgnoreUser("newcomer", 3, kIgnoreQuiet);
  EXPECT_TRUE(restarted.SaveIgnores());
  ChatFilters again(*storage_);
  again.LoadIgnores(clock_.unixSeconds);
  EXPECT_EQ(again.Ignores().Size(), 3u);
}

TEST_F(FiltersTest, RemoveAllEmptiesBothListsAndSaves) {
  Configure(nullptr);
  EnterRoom({"one", "grouped", "bad name", "other"});
  filters_->IgnoreUser("one", 3, kIgnoreReport);
  filters_->IgnoreUser("absent", 3, kIgnoreReport);
  filters_->SaveIgnores();
  NameSet group;
  group.Add("grouped");
  // Replaces the group ignore list with one name, separately from the user's own ignores.
  filters_->GroupIgnores().Replace(group);
  users_.RemoveUser("grouped", false);  // as a reload of the group list does
  ASSERT_TRUE(filters_->HidesUser("one"));
  ASSERT_TRUE(users_.IsKeptOut("bad name"));

  // Clears both lists and saves. The restart further down finds no ignores, including "absent",
  // which was never in the room.
  filters_->RemoveAllIgnores();
  EXPECT_FALSE(filters_->HidesUser("one"));
  EXPECT_FALSE(filters_->HidesUser("grouped"));
  // The ignored members of the room are back in its list; an illegal name stays out.
  EXPECT_EQ(users_.Names(), (std::vector<std::string>{"grouped", "one", "other"}));
  EXPECT_EQ(users_.KeptOutNames(), std::vector<std::string>{"bad name"});
  EXPECT_EQ(notices_.ignoreCount, 0u);
  ChatFilters restarted(*storage_);
  restarted.LoadIgnores(clock_.unixSeconds);
  EXPECT_EQ(restarted.Ignores().Size(), 0u);
}

// A name with a line break or another control byte would start a section of
// its own in the settings file: neither the user list nor the ignore list
// takes it, whether it comes from a room, an auto-ignore or a reload.
TEST_F(FiltersTest, NamesThatWouldBreakTheFileAreRefused) {
  Configure(nullptr);
  const std::string evil = "spam\r\n[Options]\r\nName=x";
  const std::string names[] = {evil, "line\nfeed", "car\rriage", "tab\there", "bell\a"};
  // Entering a room skips names with a line break and keeps the others.
  users_.EnterRoom({{evil, 0}, {"fine", 0}, {"a\nb", 0}});
  EXPECT_EQ(users_.Names(), std::vector<std::string>{"fine"});
  for (const std::string& name : names) {
    // Each form of a bad name is refused by every way in: adding a user, noting activity, and
    // ignoring.
    EXPECT_EQ(users_.AddUser(name, kArriveTimeKnown).outcome, AddOutcome::Refused) << name;
    EXPECT_FALSE(users_.NoteActivity(name, kBitOther)) << name;
    EXPECT_EQ(filters_->IgnoreUser(name, 7, kIgnoreReport | kIgnoreAutomatic), 0) << name;
  }
  EXPECT_EQ(filters_->Ignores().Size(), 0u);
  // `Replace` puts the evil name straight into the list, so the test can check that saving leaves
  // it out.
  filters_->Ignores().Replace({{evil, 0xffffffff}, {"kept", 0xffffffff}});
  filters_->IgnoreUser("fine", 7, kIgnoreReport);
  // Marks the list as changed so the save writes instead of returning Unchanged.
  filters_->Ignores().SetChanged(true);
  ASSERT_TRUE(filters_->SaveIgnores());
  // Only the Ignore section exists afterwards, so no name opened an Options section.
  EXPECT_EQ(IniFile(Ini()).SectionNames(), std::vector<std::string>{"Ignore"});
  ChatFilters restarted(*storage_);
  restarted.LoadIgnores(clock_.unixSeconds);
  std::vector<std::string> saved;
  for (const IgnoreEntry& entry : restarted.Ignores().Entries()) saved.push_back(entry.name);
  // "kept" and "fine" come back in the list's order, and the evil name is gone.
  EXPECT_EQ(saved, (std::vector<std::string>{"kept", "fine"}));
}

// The close saves the list while the session may still be ending: the
// auto-ignores it adds after that save are saved too.
TEST_F(FiltersTest, IgnoresAddedWhileTheProgramClosesAreSaved) {
  Configure(nullptr);
  constexpr int kSpammers = 60;
  std::atomic<int> added{0};
  std::thread session([&] {
    for (int i = 0; i < kSpammers; ++i) {
      filters_->IgnoreUser("spammer" + std::to_string(i), 3, kIgnoreReport | kIgnoreAutomatic);
      ++added;
    }
  });
  while (added < kSpammers / 3) std::this_thread::yield();
  // `CloseIgnores` is called while the session thread may still be calling `IgnoreUser`.
  ASSERT_TRUE(filters_->CloseIgnores());
  session.join();
  // This ignore comes after the close and after the thread has ended.
  filters_->IgnoreUser("last", 3, kIgnoreReport | kIgnoreAutomatic);
  EXPECT_TRUE(answers_.Questions().empty());
  ChatFilters restarted(*storage_);
  restarted.LoadIgnores(clock_.unixSeconds);
  // The restart must find every entry, in the same order, including those added after the close,
  // and the close must have asked nothing.
  EXPECT_EQ(restarted.Ignores().Entries(), filters_->Ignores().Entries());
  EXPECT_EQ(restarted.Ignores().Size(), static_cast<size_t>(kSpammers + 1));
}

// The chat session thread filters lines while the user-interface thread
// ignores and un-ignores: every answer is whole (the sanitizers watch).
TEST_F(FiltersTest, ListsServeTheSessionThreadWhileTheUserEdits) {
  Configure(nullptr);
  EnterRoom({"a0", "a1", "a2", "a3"});
  std::atomic<bool> done{false};
  // Loops until `done` is set, each time checking whether a user is hidden and then filtering a
  // line, while the main thread keeps toggling the same four names.
  std::thread session([&] {
    for (int i = 0; !done; ++i) {
      std::string sender = "a" + std::to_string(i % 4);
      if (!filters_->HidesUser(sender)) {
        filters_->CheckRepeats(sender, "line " + std::to_string(i % 7), RoomLineCode(LineKind::Speak));
        filters_->FilterLine(sender, "hello there " + std::to_string(i));
      }
    }
  });
  // Each pass ignores and then unignores one of the four room names, so the loop ends with the
  // list empty and all four users back.
  for (int i = 0; i < 300; ++i) {
    std::string name = "a" + std::to_string(i % 4);
    filters_->IgnoreUser(name, 1, kIgnoreReport);
    filters_->UnignoreUser(name);
  }
  done = true;
  session.join();
  EXPECT_EQ(filters_->Ignores().Size(), 0u);
  EXPECT_EQ(users_.Count(), 4);
}

TEST(IgnoreImport, TakesFileLinesAndNameLists) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> names;
    bool invalid;
  };
  // Box names such as "Box_Name" and repeated names are skipped without matching case. The first
  // name that is invalid (too long, containing a control or delete byte, or blank) ends the
  // import, and the names before it are kept.
  const Case cases[] = {
      {"an ignore file", "[Ignore]\r\n0=alice,0x6553f100\r\n1=bob,0xffffffff\r\n\r\n", {"alice", "bob"}, false},
      {"comma lists", "carol, dave,erin\r\nfrank\r\n", {"carol", "dave", "erin", "frank"}, false},
      {"duplicates and names in the box", "Box_Name,alice,ALICE,x\n", {"alice", "x"}, false},
      {"a name too long ends it", "ok1," + std::string(33, 'z') + ",never\n", {"ok1"}, true},
      {"control bytes end it", "ok2,bad\x01,never\n", {"ok2"}, true},
      {"delete byte ends it", "ok3,bad\x7f\n", {"ok3"}, true},
      {"blank name ends it", "ok4,   ,never\n", {"ok4"}, true},
      {"leading spaces are skipped", "   spaced\n", {"spaced"}, false},
      {"digit lines without 0x are name lists", "1=x,y\n", {"1=x", "y"}, false},
      {"long lines are split", std::string(1030, 'q'), {}, true},
      {"empty", "", {}, false},
  };
  for (const Case& c : cases) {
    // The import takes no time, so alice's expiry is not checked. An ignore-file line needs the 0x
    // form, otherwise it is read as a comma list.
    ImportedNames imported = ImportIgnoreNames(c.content, {"box_name"});
    EXPECT_EQ(imported.names, c.names) << c.what;
    EXPECT_EQ(imported.invalid, c.invalid) << c.what;
  }
}

}  // namespace
