// The emotes of the program: the ':' form of the input line with the file
// beside the program, the settings, anonymous mode and saving.
#include "extras/emotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "session/macro_expander.h"
#include "session/replacement_list.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scripted_answers.h"
#include "tests/unit/extras/emote_test_support.h"

namespace {

// The word list comes before the emotes. "toss" uses the same list twice, "ask" fails through
// %ASK%, and "me" uses %NAME%, which CancellingSources answers with "me_self".
const char kFile[] =
    "Emotes of the test\r\n"
    "%STARTLIST%\r\n"
    "fruit]apple/pear/plum\r\n"
    "\r\n"
    "%START%\r\n"
    "hug]hugs %N|hugs %N warmly\r\n"
    "bow]bows %S[his/her] head|bows to %N\r\n"
    "toss]tosses a %[fruit] and another %[fruit]|x\r\n"
    "ask]asks %ASK%|x\r\n"
    "me]x|%NAME% greets %N\r\n"
    "\r\n";

class EmotesTest : public AppTest {
 protected:
  // The file is written before each test, and since `Emotes` reads it again each time it is used,
  // a test can rewrite it partway through.
  void SetUp() override {
    AppTest::SetUp();
    dir_.Write(kEmoteFileName, kFile);
  }
  // Takes `line`; records what was sent.
  EmoteLineOutcome Take(const std::string& line, bool sendWorks = true) {
    // Each expanded text is recorded before `sendWorks` decides whether the send succeeds, so even
    // a failed send shows up in `sent_`.
    return emotes_.TakeLine(line, [&](std::string_view text) {
      sent_.emplace_back(text);
      return sendWorks;
    });
  }

  RecordingEmoteHost host_;
  ReplacementList replacements_;
  CancellingSources sources_;
  Emotes emotes_{dir_.Path(), host_, MacrosForComposer(replacements_, sources_)};
  std::vector<std::string> sent_;
};

// A line with a target uses the person text and one without uses the self text. A name the file
// does not have is sent as typed, and ":" alone sends nothing and does not beep.
TEST_F(EmotesTest, TheColonFormOfTheInputLine) {
  struct Case {
    const char* line;
    EmoteLineOutcome outcome;
    std::vector<std::string> sent;
    int beeps;
  } cases[] = {
      {":)", EmoteLineOutcome::ChatText, {}, 0},
      {":) hug", EmoteLineOutcome::ChatText, {}, 0},
      {":D:)", EmoteLineOutcome::ChatText, {}, 0},
      {": hug", EmoteLineOutcome::Sent, {"hug"}, 0},  // as typed, without lookup
      {":hug", EmoteLineOutcome::Sent, {"hugs everyone"}, 0},
      {":HUG bob", EmoteLineOutcome::Sent, {"hugs bob warmly"}, 0},
      {":bow", EmoteLineOutcome::Sent, {"bows his head"}, 0},  // gender unset: the first
      {":me pal", EmoteLineOutcome::Sent, {"me_self greets pal"}, 0},
      {":dance wildly", EmoteLineOutcome::Sent, {"dance wildly"}, 0},  // no such emote: as typed
      {":ask", EmoteLineOutcome::NotSent, {}, 1},  // the expansion fails: a beep
      {":", EmoteLineOutcome::NotSent, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    sent_.clear();
    host_.beeps = 0;
    EXPECT_EQ(Take(c.line), c.outcome);
    EXPECT_EQ(sent_, c.sent);
    EXPECT_EQ(host_.beeps, c.beeps);
  }
}

TEST_F(EmotesTest, ASendThatFailsIsNotSent) {
  // A failed send gives NotSent even though the text was already handed to the sender.
  EXPECT_EQ(Take(":hug bob", false), EmoteLineOutcome::NotSent);
  EXPECT_EQ(sent_, std::vector<std::string>{"hugs bob warmly"});
}

TEST_F(EmotesTest, TheGenderComesFromTheSettingsAtEachUse) {
  for (int gender : {kGenderFemale, kGenderNeuter, kGenderMale}) {
    // The setting is written before each use, which shows the gender is read again each time and
    // not cached when `Emotes` is built.
    WriteIniInt(kEmoteSection, kEmoteGenderKey, gender);
    sent_.clear();
    Take(":bow");
    // The expected texts are indexed by the gender value itself.
    const char* expected[] = {"bows her head", "bows his head", "bows its head"};
    EXPECT_EQ(sent_, std::vector<std::string>{expected[gender]});
  }
  emotes_.SetGender(kGenderFemale);
  // `SetGender` stores the value in the settings, where the next use will read it.
  EXPECT_EQ(ReadIniInt(kEmoteSection, kEmoteGenderKey, -1), kGenderFemale);
}

// The first ":wave" finds no such emote and goes out as typed. After the rewrite it expands, and
// "hug", which is now gone from the file, is sent as typed.
TEST_F(EmotesTest, EditsToTheFileTakeEffectAtOnce) {
  Take(":wave");
  dir_.Write(kEmoteFileName, "%START%\nwave]waves|waves at %N\n");
  Take(":wave");
  Take(":hug");
  EXPECT_EQ(sent_, (std::vector<std::string>{"wave", "waves", "hug"}));
  EXPECT_EQ(emotes_.Names(), std::vector<std::string>{"wave"});
}

TEST_F(EmotesTest, WithoutAFileEveryNameIsSentAsTyped) {
  // With no file there are no tables, so every name falls back to the typed text.
  ASSERT_TRUE(platform::RemoveFile(dir_.File(kEmoteFileName)));
  Take(":hug bob");
  EXPECT_EQ(sent_, std::vector<std::string>{"hug bob"});
  EXPECT_TRUE(emotes_.Names().empty());
}

// In anonymous mode only the emote's name is sent: the target is dropped and nothing is expanded.
TEST_F(EmotesTest, AnonymousModeSendsTheBareName) {
  host_.anonymous = true;
  Take(":hug bob");
  Take(":toss");
  EXPECT_EQ(sent_, (std::vector<std::string>{"hug", "toss"}));
}

// Both runs build a fresh `Emotes` under a clock stopped at the same tick, so their generators
// start from the same seed.
TEST_F(EmotesTest, TheWordsAreSeededFromTheTickCount) {
  // Two runs started at the same tick draw the same words; the same group
  // always gives the same word within a line.
  std::vector<std::string> runs[2];
  for (auto& run : runs) {
    platform::TestClock clock{123456, 0};
    platform::SetTestClock(&clock);
    Emotes emotes(dir_.Path(), host_, MacrosForComposer(replacements_, sources_));
    for (int i = 0; i < 8; ++i) {
      emotes.TakeLine(":toss", [&](std::string_view text) {
        run.emplace_back(text);
        return true;
      });
    }
    // The real clock is put back so later tests are not tied to the fixed tick.
    platform::SetTestClock(nullptr);
  }
  EXPECT_EQ(runs[0], runs[1]);
  for (const std::string& text : runs[0]) {
    SCOPED_TRACE(text);
    // Offset 9 skips "tosses a ", which leaves the first fruit up to the next blank.
    const std::string first = text.substr(9, text.find(' ', 9) - 9);
    EXPECT_EQ(text, "tosses a " + first + " and another " + first);
  }
}

TEST_F(EmotesTest, SavingReloadsTheTables) {
  ScriptedAnswers answers;
  // Loading fills `Tables()` so that the five current emote lines can be read and resent with one
  // more line added.
  emotes_.Load();
  std::vector<std::string> lines;
  for (const StringEntry& e : emotes_.Tables().emotes.Entries()) lines.push_back(e.key);
  lines.push_back("wink]winks|winks at %N");
  EXPECT_EQ(emotes_.Save(lines), EmoteSave::Saved);
  // Six emotes and the one word list show the tables were read again from the saved file, and the
  // backup holds the file exactly as it was before.
  EXPECT_EQ(emotes_.Tables().emotes.Count(), 6);
  EXPECT_EQ(emotes_.Tables().wordLists.Count(), 1);
  Take(":wink bob");
  EXPECT_EQ(sent_, std::vector<std::string>{"winks at bob"});
  EXPECT_EQ(dir_.Read(kEmoteBackupName), kFile);
}

TEST_F(EmotesTest, TheMacroExpanderMustBeGiven) {
  // A default `MacroExpander` is refused when `Emotes` is built.
  EXPECT_THROW(Emotes(dir_.Path(), host_, MacroExpander{}), std::invalid_argument);
}

}  // namespace
