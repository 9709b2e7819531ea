// The Spam dialog's fields and the settings they stand for.
#include "session/spam_form.h"

#include <gtest/gtest.h>

#include "session/repeat_detector.h"

namespace {

// Round-trips settings through the form. Bits the form has no checkbox for, the run-only report
// flag, the flood line and perm all come back from the settings passed as the second argument, not
// from the form.
TEST(SpamFormTest, ShowsTheSettingsAndGivesThemBack) {
  SpamSettings settings;
  settings.stripReps = kRepsClones | 0x10;  // a bit the form does not show
  settings.repeatReports = true;
  settings.igDays = kNoAutoIgnore;
  settings.entropy = 3;
  settings.floodLine = 9;
  settings.perm = "cheap pills";
  SpamForm form = SpamFormOf(settings);
  EXPECT_FALSE(form.duplicates);
  EXPECT_TRUE(form.clones);
  EXPECT_EQ(form.time, "15");
  EXPECT_EQ(form.igDays, "") << "no auto-ignore shows as an empty field";
  EXPECT_EQ(form.entropy, 3);
  // The form shows kDefaultSpamWords, although words was never set on settings.
  EXPECT_EQ(form.words, kDefaultSpamWords);

  SpamSettings back = SpamSettingsOf(form, settings);
  EXPECT_EQ(back.stripReps, settings.stripReps);
  EXPECT_EQ(back.igDays, kNoAutoIgnore);
  EXPECT_TRUE(back.repeatReports) << "this run's reports stay";
  EXPECT_EQ(back.floodLine, 9);
  EXPECT_EQ(back.perm, "cheap pills");

  form.duplicates = true;
  form.clones = false;
  form.igIll = false;
  form.beep = false;
  back = SpamSettingsOf(form, settings);
  // Only the two shown bits change; 0x10 survives from the settings passed in.
  EXPECT_EQ(back.stripReps, kRepsDuplicates | 0x10);
  EXPECT_FALSE(back.igIll);
  EXPECT_FALSE(back.beep);
}

TEST(SpamFormTest, TypedNumbersAreHeldInTheirRanges) {
  struct Case {
    const char* time;
    const char* days;
    int wantTime;
    int wantDays;
  };
  // Time is capped at 99 and days at 365. Anything unparsed or negative becomes 0. Leading digits
  // are read, so "3 days" gives 3 and " 12" gives 12. Only an empty days field means
  // kNoAutoIgnore.
  const Case cases[] = {
      {"30", "7", 30, 7},          {"0", "0", 0, 0},          {"100", "366", 99, 365},
      {"", "", 0, kNoAutoIgnore},  {"abc", "x", 0, 0},        {"-5", "-1", 0, 0},
      {"99999999999999", "99999999999999", 99, 365},          {" 12", "3 days", 12, 3},
  };
  for (const Case& c : cases) {
    SpamForm form = SpamFormOf(SpamSettings());
    form.time = c.time;
    form.igDays = c.days;
    SpamSettings s = SpamSettingsOf(form, SpamSettings());
    EXPECT_EQ(s.time, c.wantTime) << c.time;
    EXPECT_EQ(s.igDays, c.wantDays) << c.days;
  }
}

TEST(SpamFormTest, WordListsAreCutToWhatTheFileKeeps) {
  SpamForm form = SpamFormOf(SpamSettings());
  form.words = std::string(5000, 'w');
  form.perm = std::string(kSpamWordsLength, 'p');
  form.entropy = 7;
  SpamSettings s = SpamSettingsOf(form, SpamSettings());
  // Both lists are cut to kSpamWordsLength; perm, already at that length, is kept whole.
  EXPECT_EQ(s.words.size(), kSpamWordsLength);
  EXPECT_EQ(s.perm.size(), kSpamWordsLength);
  // An entropy of 7 is brought down to 3.
  EXPECT_EQ(s.entropy, 3);
}

}  // namespace
