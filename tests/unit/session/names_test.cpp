// Recent names, the name picker's sources and name completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/buddy_list.h"
#include "session/name_completion.h"
#include "session/name_sources.h"
#include "session/recent_names.h"
#include "session/user_list.h"

namespace {

using Names = std::vector<std::string>;

TEST(RecentNames, CappedAtNinetyNineNewestLast) {
  RecentNames recent;
  // 100 names go into a list that keeps 99, so the oldest, "n1", drops out.
  for (int i = 1; i <= 100; ++i) recent.Add("n" + std::to_string(i));
  Names names = recent.Names();
  ASSERT_EQ(names.size(), 99u);
  EXPECT_EQ(names.front(), "n2");  // the 100th pushed out the first
  EXPECT_EQ(names.back(), "n100");
}

TEST(RecentNames, RepeatsMoveToTheEnd) {
  RecentNames recent;
  // Repeats are compared without case: "A" removes "a" and takes the end with its own spelling.
  // The empty name, the name with a line break and the 33-character name are not kept.
  for (const char* name : {"a", "b", "A", "c", "", "x\ny"}) recent.Add(name);
  recent.Add(std::string(33, 'l'));
  EXPECT_EQ(recent.Names(), (Names{"b", "A", "c"}));
  recent.Clear();
  EXPECT_TRUE(recent.Names().empty());
}

class NameSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The buddy group "G" holds Rob_Buddy, Ted and sam, so sam is a user, a buddy and a recent
    // name, which the repeat rows rely on.
    for (const char* name : {"robert", "Rocky", "sam", "Me"}) users_.AddUser(name, 1);
    buddies_.AddAccountGroup("G:Rob_Buddy,Ted,sam");
    recent_.Add("old");
    recent_.Add("sam");
    recent_.Add("newest");
    sources_.buddies = &buddies_;
    sources_.recent = &recent_;
    sources_.users = &users_;
    sources_.emotes = [] { return Names{"hug", "hello", "wave"}; };
    sources_.commands = [] { return Names{"join", "jump", "ignore"}; };
  }
  UserList users_;
  BuddyList buddies_;
  RecentNames recent_;
  NameSources sources_;
};

TEST_F(NameSourcesTest, PickerOrderAndRepeats) {
  struct Case {
    unsigned checked;
    Names names;
  } cases[] = {
      {0, {}},
      {kPickBuddies, {"Rob_Buddy", "Ted", "sam"}},
      {kPickRecent, {"newest", "sam", "old"}},
      {kPickUsers, {"Me", "robert", "Rocky", "sam"}},
      {kPickBuddies | kPickUsers, {"Rob_Buddy", "Ted", "sam", "Me", "robert", "Rocky"}},
      {kPickBuddies | kPickRecent | kPickUsers, {"Rob_Buddy", "Ted", "sam", "newest", "old", "Me", "robert", "Rocky"}},
  };
  // Order is buddies, then recent names newest first, then users sorted without case (Me, robert,
  // Rocky, sam). A name an earlier source listed is skipped, as sam shows.
  for (const Case& c : cases) EXPECT_EQ(PickerNames(sources_, c.checked), c.names) << c.checked;
  buddies_.SetShowMode(0);  // the picker offers the buddies the buddy window shows
  EXPECT_EQ(PickerNames(sources_, kPickBuddies), Names{});
  // A default NameSources yields nothing even with checked 7.
  EXPECT_EQ(PickerNames(NameSources{}, 7), Names{});
}

TEST(CaretWord, BackToTheBlankAtMost32) {
  struct Case {
    std::string text;
    size_t caret;
    size_t start;
    std::string word;
  } cases[] = {
      {"hello ro", 8, 6, "ro"},
      {"ro", 2, 0, "ro"},
      {"a\tro", 4, 2, "ro"},
      {"hello ", 6, 6, ""},
      {"", 0, 0, ""},
      {"abc", 99, 0, "abc"},
      {"x " + std::string(40, 'w'), 42, 10, std::string(32, 'w')},
  };
  // The word runs back from the caret to a blank or tab, at most 32 characters. A caret past the
  // end is treated as the end ("abc" at 99 starts at 0). In the last case the 40 w's end at 42, so
  // the word starts at 42 - 32 = 10.
  for (const Case& c : cases) {
    CaretWord w = WordBeforeCaret(c.text, c.caret);
    EXPECT_EQ(w.start, c.start) << c.text;
    EXPECT_EQ(w.word, c.word) << c.text;
  }
}

TEST_F(NameSourcesTest, Completion) {
  struct Case {
    const char* what;
    std::string text;
    bool inputLine;
    bool shift;
    Completion::Outcome outcome;
    std::string completed;  // Completed: the new text
    Names choices;          // Choices
  } cases[] = {
      {"one user", "hi SA", true, false, Completion::Completed, "hi sam", {}},
      {"two users", "hi ro", true, false, Completion::Choices, "", {"robert", "Rocky"}},
      {"with Shift the buddies too", "hi rob", true, true, Completion::Choices, "", {"robert", "Rob_Buddy"}},
      {"without Shift only users", "hi rob", true, false, Completion::Completed, "hi robert", {}},
      {"buddy only with Shift", "te", true, true, Completion::Completed, "Ted", {}},
      {"no match", "zz", true, true, Completion::None, "", {}},
      {"empty word", "hi ", true, true, Completion::None, "", {}},
      {"emote at the line start", ":hu", true, false, Completion::Completed, ":hug", {}},
      {"emotes", ":h", true, false, Completion::Choices, "", {":hug", ":hello"}},
      {"command", "/ig", true, false, Completion::Completed, "/ignore", {}},
      {"commands", "/j", true, false, Completion::Choices, "", {"/join", "/jump"}},
      {"a colon later is a name", "hi :s", true, false, Completion::None, "", {}},
      {"other boxes complete names only", "/j", false, false, Completion::None, "", {}},
      {"same name twice counts once", "sa", true, true, Completion::Completed, "sam", {}},
  };
  for (const Case& c : cases) {
    // The caret is always at the end of the text here. Users match without case ("SA" gives
    // "sam"), and Shift adds buddies. A ":" or "/" at the line start completes emotes or commands,
    // but only when inputLine is true.
    Completion done = CompleteAtCaret(c.text, c.text.size(), sources_, c.inputLine, c.shift);
    EXPECT_EQ(done.outcome, c.outcome) << c.what;
    if (c.outcome == Completion::Completed) {
      EXPECT_EQ(done.edited.text, c.completed) << c.what;
      // After a completion the caret sits at the end of the new text.
      EXPECT_EQ(done.edited.caret, c.completed.size()) << c.what;
    }
    if (c.outcome == Completion::Choices) {
      EXPECT_EQ(done.choices, c.choices) << c.what;
    }
  }
}

TEST(CompletionEdits, ReplaceAndDeleteWords) {
  // The word is swapped for the name and the caret goes after it: 3 + 5 = 8 for "hi Rocky!".
  EXPECT_EQ(ReplaceWord("hi ro!", {3, "ro"}, "Rocky"), (EditedText{"hi Rocky!", 8}));
  EXPECT_EQ(ReplaceWord("ro", {0, "ro"}, "robert"), (EditedText{"robert", 6}));
  EXPECT_EQ(ReplaceWord("ab", {5, "zz"}, "x"), (EditedText{"abx", 3}));  // out of range stays inside

  struct Case {
    std::string text;
    size_t caret;
    EditedText edited;
  } cases[] = {
      {"hello world", 11, {"hello ", 6}},
      {"hello world  ", 13, {"hello ", 6}},
      {"hello", 5, {"", 0}},
      {"one two three", 7, {"one  three", 4}},
      {"", 0, {"", 0}},
      {"   ", 3, {"", 0}},
  };
  // Trailing blanks and the word before the caret go, and the blank before the word stays. In "one
  // two three" at 7, "two" is removed, leaving "one  three" with the caret at 4.
  for (const Case& c : cases) EXPECT_EQ(DeleteWordBeforeCaret(c.text, c.caret), c.edited) << c.text;
}

}  // namespace
