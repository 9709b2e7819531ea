/*
 * Exercises the spam filters through the FiltersTest fixture. Configure edits SpamSettings,
 * EnterRoom and Arrive set who was in the room and when each sender came, and Advance moves the
 * fixture clock before FilterLine, CheckRepeats or another check is called. Each test reads the
 * verdict together with the side effects left on notices_, users_ and the ignore list. The last
 * test runs HandleRoomText through FilteredRoomTextPorts, so the filters act as the gates of the
 * room-text pipeline.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/room_text.h"
#include "session/word_filter.h"
#include "tests/support/filtered_room_text_ports.h"
#include "tests/unit/session/filters_fixture.h"

namespace {

// When the sender of a FilterLine case came.
enum class Came { Before, After, LongAgo, Unknown };

// settings edits a fresh SpamSettings for the row; NoChange keeps the defaults.
struct FilterCase {
  const char* what;
  void (*settings)(SpamSettings&);
  Came came;
  const char* text;
  FilterVerdict verdict;
};

void NoChange(SpamSettings&) {}
// The row "hey me_myself look at this" matches %NAME% in this list, and the BadWord row shows that
// words match in any case.
void PermBad(SpamSettings& s) { s.perm = "badword,%NAME%"; }
void NoTimedFilter(SpamSettings& s) { s.filter = false; }
void NoAutoIgnore(SpamSettings& s) { s.igDays = kNoAutoIgnore; }
// With the default level, laughter is caught as noise but shouting is not. Level 2 also catches
// shouting, level 3 still passes a normal sentence, and 0 switches the test off.
void Medium(SpamSettings& s) { s.entropy = 2; }
void Strong(SpamSettings& s) { s.entropy = 3; }
void EntropyOff(SpamSettings& s) { s.entropy = 0; }
// Entropy is switched off too, so only the multi-line setting decides the row.
void KeepMulti(SpamSettings& s) {
  s.entropy = 0;
  s.stripMulti = false;
}

// Smileys(10) is expected to count as multi-line spam, while Smileys(9) passes.
std::string Smileys(int count) {
  std::string text = "hello";
  for (int i = 0; i < count; ++i) text += " :)";
  return text;
}

// Each case uses a new sender name, so nothing an earlier case recorded about a sender applies.
// Came::Before puts the sender in the room at entry, After and LongAgo make it arrive after entry,
// and Unknown does neither. LongAgo then advances 20000 in place of 2000. A lure is auto-ignored
// only from a recent newcomer. It is plain spam from someone already present, or when auto-ignore
// is off. It is shown after the window, from an unknown sender, or when the timed filter is off.
TEST_F(FiltersTest, FilterLineRunsEachTestInOrder) {
  const std::string tenSmileys = Smileys(10), nineSmileys = Smileys(9);
  // 33 line breaks are expected to count as multi-line spam, while 32 pass.
  const std::string manyBreaks = "a" + std::string(33, '\n') + "b", someBreaks = "a" + std::string(32, '\n') + "b";
  const FilterCase cases[] = {
      {"plain line", NoChange, Came::After, "hello there, how is everyone", FilterVerdict::Shown},
      {"permanent word, any case", PermBad, Came::LongAgo, "what a BadWord that is", FilterVerdict::Permanent},
      {"permanent %NAME%", PermBad, Came::LongAgo, "hey me_myself look at this", FilterVerdict::Permanent},
      {"noise at light", NoChange, Came::LongAgo, "hahahahahahahahahaha", FilterVerdict::Noise},
      {"shouting passes light", NoChange, Came::LongAgo, "GO HOME GO HOME GO HOME", FilterVerdict::Shown},
      {"shouting is noise at medium", Medium, Came::LongAgo, "GO HOME GO HOME GO HOME", FilterVerdict::Noise},
      {"sentence passes strong", Strong, Came::LongAgo, "are you coming to the party, then?", FilterVerdict::Shown},
      {"entropy off", EntropyOff, Came::LongAgo, "hahahahahahahahahaha", FilterVerdict::Shown},
      {"ten smileys", EntropyOff, Came::LongAgo, tenSmileys.c_str(), FilterVerdict::Multiline},
      {"nine smileys", EntropyOff, Came::LongAgo, nineSmileys.c_str(), FilterVerdict::Shown},
      {"33 line breaks", EntropyOff, Came::LongAgo, manyBreaks.c_str(), FilterVerdict::Multiline},
      {"32 line breaks", EntropyOff, Came::LongAgo, someBreaks.c_str(), FilterVerdict::Shown},
      {"multi-line kept when off", KeepMulti, Came::LongAgo, tenSmileys.c_str(), FilterVerdict::Shown},
      {"newcomer's lure", NoChange, Came::After, "click my profile", FilterVerdict::AutoIgnored},
      {"lure from one already there", NoChange, Came::Before, "click my profile", FilterVerdict::Spam},
      {"lure after the window", NoChange, Came::LongAgo, "click my profile", FilterVerdict::Shown},
      {"lure from an unknown sender", NoChange, Came::Unknown, "click my profile", FilterVerdict::Shown},
      {"timed filter off", NoTimedFilter, Came::After, "click my profile", FilterVerdict::Shown},
      {"no auto-ignore", NoAutoIgnore, Came::After, "click my profile", FilterVerdict::Spam},
      {"link lure", NoChange, Came::After, "see http://example.com now", FilterVerdict::AutoIgnored},
  };
  int round = 0;
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string sender = "sender" + std::to_string(round++);
    Configure(c.settings);
    EnterRoom(c.came == Came::Before ? std::vector<std::string>{sender} : std::vector<std::string>{});
    if (c.came == Came::After || c.came == Came::LongAgo) Arrive(sender);
    Advance(c.came == Came::LongAgo ? 20000 : 2000);
    // Only the difference in the drop count is checked, so each case must add exactly one drop
    // when Drops says its verdict drops the line. An auto-ignore also puts the sender on the
    // ignore list, keeps it out of the user list and leaves a /why text that quotes the line.
    size_t dropped = notices_.droppedLines;
    EXPECT_EQ(filters_->FilterLine(sender, c.text), c.verdict);
    EXPECT_EQ(notices_.droppedLines - dropped, Drops(c.verdict) ? 1u : 0u);
    bool ignored = c.verdict == FilterVerdict::AutoIgnored;
    EXPECT_EQ(filters_->Ignores().Contains(sender), ignored);
    EXPECT_EQ(users_.IsKeptOut(sender), ignored);
    if (ignored) {
      EXPECT_EQ(*filters_->WhyText(), sender + " was ignored for saying: " + c.text);
    }
  }
}

// Raw mode passes even a line that would fail several tests, and the same line twice is not
// treated as a repeat. No drop is counted.
TEST_F(FiltersTest, RawModeLetsEverythingThrough) {
  Configure(PermBad);
  EnterRoom({});
  Arrive("spammer");
  filters_->SetRawMode(true);
  EXPECT_EQ(filters_->FilterLine("spammer", "badword click hahahahahahahaha"), FilterVerdict::Shown);
  EXPECT_FALSE(filters_->CheckRepeats("spammer", "same", 1));
  EXPECT_FALSE(filters_->CheckRepeats("spammer", "same", 1));
  EXPECT_EQ(notices_.droppedLines, 0u);
}

// One auto-ignore gives one notice, the ignore sound and an ignore count of 1, with an expiry
// 86400 seconds (one day) after the clock. HidesUser matches the name in any case.
TEST_F(FiltersTest, AutoIgnoreReportsAndLastsItsDays) {
  Configure(nullptr);
  EnterRoom({});
  Arrive("lurer");
  EXPECT_EQ(filters_->FilterLine("lurer", "click here"), FilterVerdict::AutoIgnored);
  ASSERT_EQ(notices_.lines.size(), 1u);
  EXPECT_EQ(notices_.lines[0], "lurer is auto ignored for 1 day. ( try /why and /oops )");
  EXPECT_EQ(notices_.sounds, std::vector<int>{kIgnoreSound});
  EXPECT_EQ(notices_.ignoreCount, 1u);
  auto entries = filters_->Ignores().Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].expiry, static_cast<uint32_t>(clock_.unixSeconds + 86400));
  EXPECT_TRUE(filters_->HidesUser("LURER"));

  // With autoIgnoreShown cleared, the next auto-ignore is expected to be reported on the marquee.
  notices_.autoIgnoreShown = false;
  Arrive("second");
  EXPECT_EQ(filters_->FilterLine("second", "nice pics"), FilterVerdict::AutoIgnored);
  EXPECT_EQ(notices_.marquee.back(), "AutoIgnored second for 1 day.");
}

// A noise line flashes its sender and a shortened text ending in "..." on the marquee, beeps, and
// adds one to the sender's filtered count. With show and beep off, the second noise line adds
// neither a marquee entry nor a beep, but it is still counted.
TEST_F(FiltersTest, NoiseFlashesAndBeepsAsSet) {
  Configure(nullptr);
  EnterRoom({"noisy"});
  EXPECT_EQ(filters_->FilterLine("noisy", "hahahahahahahahahahahahahahahahahahahahahahaha"), FilterVerdict::Noise);
  ASSERT_EQ(notices_.marquee.size(), 1u);
  EXPECT_EQ(notices_.marquee[0], "Filtered->noisy: hahahahahahahahahahahahahahahahahahah...");
  EXPECT_EQ(notices_.beeps, 1);
  EXPECT_EQ(users_.Record("noisy")->filteredCount, 1u);

  Configure([](SpamSettings& s) {
    s.show = false;
    s.beep = false;
  });
  EXPECT_EQ(filters_->FilterLine("noisy", "!!!!!!!!!!!!!!!!"), FilterVerdict::Noise);
  EXPECT_EQ(notices_.marquee.size(), 1u);
  EXPECT_EQ(notices_.beeps, 1);
  EXPECT_EQ(users_.Record("noisy")->filteredCount, 2u);
}

TEST_F(FiltersTest, DuplicatesAreShownOnceAndReported) {
  Configure([](SpamSettings& s) { s.repeatReports = true; });
  EnterRoom({"echo"});
  EXPECT_FALSE(filters_->CheckRepeats("echo", "same old line", RoomLineCode(LineKind::Speak)));
  Advance(10000);
  EXPECT_TRUE(filters_->CheckRepeats("echo", "same <b>old</b> line", RoomLineCode(LineKind::Speak)));
  EXPECT_FALSE(filters_->CheckRepeats("echo", "same old line", RoomLineCode(LineKind::Emote)));
  ASSERT_EQ(notices_.lines.size(), 1u);
  EXPECT_EQ(notices_.lines[0], "2 duplicate messages (1 not shown)");
  EXPECT_EQ(users_.Record("echo")->spamCount, 1u);
  Advance(45000);
  EXPECT_FALSE(filters_->CheckRepeats("echo", "same old line", RoomLineCode(LineKind::Speak)));
  EXPECT_EQ(notices_.droppedLines, 1u);
}

// Within 500, bot2 repeating bot1's text counts as a clone and is dropped, while bot2's new text
// 2500 later is shown. Ten quick repeats from bot1 are all dropped, and a spam count of 10 brings
// the strike-out mark and hides bot1.
TEST_F(FiltersTest, ClonesAreDroppedAndStruckOutAtTen) {
  Configure(nullptr);
  EnterRoom({"bot1", "bot2", "pal"});
  uint32_t code = RoomLineCode(LineKind::Speak);
  EXPECT_FALSE(filters_->CheckRepeats("bot1", "buy now", code));
  Advance(500);
  EXPECT_TRUE(filters_->CheckRepeats("bot2", "buy now", code));
  Advance(2500);
  EXPECT_FALSE(filters_->CheckRepeats("bot2", "buy now again", code));
  for (int i = 0; i < 10; ++i) {
    Advance(100);
    EXPECT_TRUE(filters_->CheckRepeats("bot1", "buy now again", code));
  }
  EXPECT_EQ(users_.Record("bot1")->spamCount, 10u);
  EXPECT_TRUE(users_.UserMarks("bot1", 0) & kMarkStrikeout);
  EXPECT_TRUE(filters_->HidesUser("bot1"));

  // Without the clone bit only one sender's own repeats count.
  Configure([](SpamSettings& s) { s.stripReps = kRepsDuplicates; });
  Advance(60000);
  EXPECT_FALSE(filters_->CheckRepeats("bot1", "fresh", code));
  EXPECT_FALSE(filters_->CheckRepeats("bot2", "fresh", code));
  // An empty sender or text is dropped; StripReps 0 keeps everything.
  EXPECT_TRUE(filters_->CheckRepeats("", "fresh", code));
  Configure([](SpamSettings& s) { s.stripReps = 0; });
  EXPECT_FALSE(filters_->CheckRepeats("bot1", "fresh", code));
  EXPECT_FALSE(filters_->CheckRepeats("bot1", "fresh", code));
}

// A buddy (second argument true) is never kept out, whatever its name, and an empty name is not
// illegal. With igIll false, no name is illegal. A user added with an illegal name is kept out and
// hidden at once.
TEST_F(FiltersTest, IllegalNamesAreKeptOutUnlessBuddies) {
  struct Case {
    const char* name;
    bool illegal;
  };
  const Case cases[] = {
      {"good_name", false}, {"with space", true},  {"a$b", true},        {"paren(", true},   {"hash#", true},
      {"it's", true},       {"acute\xB4", true},   {"xXFuCkXx", true},  {"yahoo_fan", true}, {"shitake", true},
      {"umlaut\xE4", false}, {"dot.name", false}, {"back\\slash", true}, {"", false},
  };
  Configure(nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ(filters_->IsIllegalName(c.name), c.illegal) << c.name;
    EXPECT_EQ(filters_->KeepsOut(c.name, false), c.illegal) << c.name;
    EXPECT_FALSE(filters_->KeepsOut(c.name, true)) << c.name;
  }
  Configure([](SpamSettings& s) { s.igIll = false; });
  EXPECT_FALSE(filters_->IsIllegalName("with space"));
  Configure(nullptr);
  users_.AddUser("bad name", kArriveTimeKnown);
  EXPECT_TRUE(users_.IsKeptOut("bad name"));
  EXPECT_TRUE(filters_->HidesUser("bad name"));
}

// A sender who was there at entry time 0 cannot pop up a private message until the clock passes
// the window. A newcomer is blocked from arrival. noPm false lifts the block.
TEST_F(FiltersTest, PopUpMessagesWaitForTheWindow) {
  Configure(nullptr);
  EnterRoom({"old_timer"}, 0);
  EXPECT_TRUE(filters_->BlockPrivateMessage("old_timer"));
  Advance(16000);
  EXPECT_FALSE(filters_->BlockPrivateMessage("old_timer"));
  Arrive("newbie");
  EXPECT_TRUE(filters_->BlockPrivateMessage("newbie"));
  Configure([](SpamSettings& s) { s.noPm = false; });
  EXPECT_FALSE(filters_->BlockPrivateMessage("newbie"));
}

// The buddy passes a lure with a bad word twice in a row, and the user's name, in any case, passes
// noise. The stranger's line with the bad word gives Words. Its first "another line" is shown, and
// the repeat gives Spam. After IgnoreUser, the stranger's lines give Ignored, and the buddy was
// never put on the ignore list.
TEST_F(FiltersTest, BuddiesAndTheUserAreExempt) {
  Configure(PermBad);
  EnterRoom({});
  Arrive("pal");
  Arrive("stranger");
  FilteredRoomTextPorts ports(*filters_, buddies_);
  RoomTextSettings settings;
  auto run = [&](const char* sender, const char* text) {
    return HandleRoomText(IncomingRoomLine{sender, text}, settings, ports);
  };
  EXPECT_EQ(run("pal", "click my badword profile"), RoomTextOutcome::Shown);
  EXPECT_EQ(run("pal", "click my badword profile"), RoomTextOutcome::Shown);
  EXPECT_EQ(run("Me_Myself", "hahahahahahahahahahahahaha"), RoomTextOutcome::Shown);
  EXPECT_EQ(run("stranger", "click my badword profile"), RoomTextOutcome::Words);
  EXPECT_EQ(run("stranger", "another line"), RoomTextOutcome::Shown);
  EXPECT_EQ(run("stranger", "another line"), RoomTextOutcome::Spam);
  filters_->IgnoreUser("stranger", 3, kIgnoreReport | kIgnoreMacro);
  EXPECT_EQ(run("stranger", "quite new"), RoomTextOutcome::Ignored);
  EXPECT_FALSE(filters_->Ignores().Contains("pal"));
}

}  // namespace
